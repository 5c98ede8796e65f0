#pragma once
#include "window/controls/Image.h"
#include "window/controls/SpeedButton.h"

#include "platform/win32/WinApi.h"

namespace ui::win32 {

// The small button pictures and the larger pictures of the windows, drawn
// with GDI so they stay crisp at every scale.
void DrawGlyph(HDC dc, const RECT& r, Glyph glyph);
// The picture on the given background.
void DrawPicture(HDC dc, const RECT& r, Picture picture, HBRUSH background);

} // namespace ui::win32
