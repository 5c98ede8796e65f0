#include "window/win32/KindPictures.h"

#include "window/win32/GdiObjects.h"

namespace ui::win32 {

namespace {

// Pictures are designed on a 16 x 16 grid and stretched to the rectangle.
class Grid {
  public:
    explicit Grid(const RECT& r) : r_(r) {}
    RECT Cells(int left, int top, int right, int bottom) const {
        return {X(left), Y(top), X(right), Y(bottom)};
    }

  private:
    LONG X(int x) const { return r_.left + x * (r_.right - r_.left) / 16; }
    LONG Y(int y) const { return r_.top + y * (r_.bottom - r_.top) / 16; }
    RECT r_;
};

// A program window: frame, blue title bar, white body.
void DrawFile(HDC dc, const Grid& g) {
    DrawBox(dc, g.Cells(1, 2, 15, 14), RGB(255, 255, 255), RGB(64, 64, 64));
    DrawBox(dc, g.Cells(1, 2, 15, 5), RGB(0, 0, 160), RGB(64, 64, 64));
    DrawBox(dc, g.Cells(3, 7, 9, 8), RGB(128, 128, 128), RGB(128, 128, 128));
    DrawBox(dc, g.Cells(3, 10, 12, 11), RGB(128, 128, 128), RGB(128, 128, 128));
}

// A heap of three cubes, each with a lighter top face.
void DrawRegistry(HDC dc, const Grid& g) {
    struct Cube {
        int Left, Top;
        COLORREF Side, Lid;
    };
    const Cube cubes[] = {{1, 8, RGB(0, 96, 192), RGB(120, 180, 255)},
                          {8, 8, RGB(192, 32, 32), RGB(255, 140, 140)},
                          {4, 1, RGB(0, 144, 64), RGB(120, 220, 150)}};
    for (const Cube& c : cubes) {
        DrawBox(dc, g.Cells(c.Left, c.Top, c.Left + 7, c.Top + 7), c.Side, RGB(32, 32, 32));
        DrawBox(dc, g.Cells(c.Left + 1, c.Top + 1, c.Left + 6, c.Top + 3), c.Lid, c.Lid);
    }
}

// A chip with pins above and below and a red exclamation mark.
void DrawModule(HDC dc, const Grid& g) {
    for (int x = 4; x <= 11; x += 2) {
        DrawBox(dc, g.Cells(x, 2, x + 1, 4), RGB(128, 128, 128), RGB(128, 128, 128));
        DrawBox(dc, g.Cells(x, 12, x + 1, 14), RGB(128, 128, 128), RGB(128, 128, 128));
    }
    DrawBox(dc, g.Cells(2, 4, 14, 12), RGB(48, 48, 48), RGB(0, 0, 0));
    DrawBox(dc, g.Cells(7, 5, 9, 9), RGB(255, 0, 0), RGB(255, 0, 0));
    DrawBox(dc, g.Cells(7, 10, 9, 11), RGB(255, 0, 0), RGB(255, 0, 0));
}

// A yellow folder with its tab.
void DrawFolder(HDC dc, const Grid& g) {
    DrawBox(dc, g.Cells(1, 3, 7, 6), RGB(240, 200, 60), RGB(150, 110, 0));
    DrawBox(dc, g.Cells(1, 5, 15, 14), RGB(255, 220, 80), RGB(150, 110, 0));
}

} // namespace

void DrawKindPicture(HDC dc, const RECT& r, int picture) {
    const Grid grid(r);
    switch (picture) {
    case KindPictureFile:
        DrawFile(dc, grid);
        break;
    case KindPictureRegistry:
        DrawRegistry(dc, grid);
        break;
    case KindPictureModule:
        DrawModule(dc, grid);
        break;
    case KindPictureFolder:
        DrawFolder(dc, grid);
        break;
    case KindPictureRedDot:
        DrawEllipse(dc, grid.Cells(4, 4, 12, 12), RGB(230, 0, 0), RGB(128, 0, 0));
        break;
    default:
        break;
    }
}

namespace {

struct MemoryDcTraits {
    using Handle = HDC;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle dc) { DeleteDC(dc); }
};

} // namespace

ImageList CreateKindImageList(int size) {
    constexpr COLORREF transparent = RGB(255, 0, 255);
    ImageList images(ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, KindPictureCount, 0));
    quorvex::win32::UniqueHandle<MemoryDcTraits> dc(CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    const RECT r{0, 0, size, size};
    for (int picture = 0; picture < KindPictureCount; ++picture) {
        void* bits = nullptr;
        GdiObject<HBITMAP> bitmap(
            CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        {
            Selected selected(dc.Get(), bitmap.Get());
            Brush background(CreateSolidBrush(transparent));
            FillRect(dc.Get(), &r, background.Get());
            DrawKindPicture(dc.Get(), r, picture);
        }
        ImageList_AddMasked(images.Get(), bitmap.Get(), transparent);
    }
    return images;
}

} // namespace ui::win32
