#pragma once
// The small pictures of the four kinds of finding, and a red dot, drawn with
// GDI so they stay crisp at every size.
#include "platform/win32/Handles.h"
#include "platform/win32/WinApi.h"

#include <commctrl.h>

namespace ui::win32 {

// Picture indexes: a kind's picture has the kind's code.
enum KindPicture {
    KindPictureFile,
    KindPictureRegistry,
    KindPictureModule,
    KindPictureFolder,
    KindPictureRedDot,
    KindPictureCount
};

void DrawKindPicture(HDC dc, const RECT& r, int picture);

struct ImageListTraits {
    using Handle = HIMAGELIST;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle images) { ImageList_Destroy(images); }
};
using ImageList = quorvex::win32::UniqueHandle<ImageListTraits>;

// All pictures, in index order, at size x size pixels.
ImageList CreateKindImageList(int size);

} // namespace ui::win32
