#include "ui/win32/Glyphs.h"

#include "ui/win32/GdiObjects.h"

namespace ui::win32 {

namespace {

void Polygon3(HDC dc, POINT a, POINT b, POINT c, COLORREF fill) {
    Brush brush(CreateSolidBrush(fill));
    Pen pen(CreatePen(PS_SOLID, 1, fill));
    Selected sb(dc, brush.Get());
    Selected sp(dc, pen.Get());
    POINT pts[] = {a, b, c};
    Polygon(dc, pts, 3);
}

void Disc(HDC dc, const RECT& r, COLORREF fill, COLORREF edge) {
    Brush brush(CreateSolidBrush(fill));
    Pen pen(CreatePen(PS_SOLID, 1, edge));
    Selected sb(dc, brush.Get());
    Selected sp(dc, pen.Get());
    Ellipse(dc, r.left, r.top, r.right, r.bottom);
}

void Bar(HDC dc, const RECT& r, COLORREF fill) {
    Brush brush(CreateSolidBrush(fill));
    FillRect(dc, &r, brush.Get());
}

} // namespace

void DrawGlyph(HDC dc, const RECT& r, Glyph glyph) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    const LONG cx = r.left + w / 2, cy = r.top + h / 2;
    switch (glyph) {
    case Glyph::None:
        break;
    case Glyph::Scan: // magnifier
        Disc(dc, {r.left, r.top, r.left + w * 2 / 3, r.top + h * 2 / 3}, RGB(200, 230, 255),
             RGB(0, 0, 128));
        Bar(dc, {cx, cy, r.right, r.bottom}, RGB(0, 0, 128));
        break;
    case Glyph::Configure: // slider bars
        Bar(dc, {r.left, r.top + h / 4, r.right, r.top + h / 4 + 2}, RGB(64, 64, 64));
        Bar(dc, {r.left, r.top + h * 3 / 4, r.right, r.top + h * 3 / 4 + 2}, RGB(64, 64, 64));
        Bar(dc, {r.left + w / 4, r.top, r.left + w / 4 + 3, r.top + h / 2}, RGB(0, 0, 160));
        Bar(dc, {r.right - w / 3, r.top + h / 2, r.right - w / 3 + 3, r.bottom}, RGB(0, 0, 160));
        break;
    case Glyph::Save: // disk
        Bar(dc, r, RGB(0, 0, 128));
        Bar(dc, {r.left + 2, r.top + 1, r.right - 2, cy}, RGB(255, 255, 255));
        break;
    case Glyph::Next: // arrow right
        Polygon3(dc, {r.left + 1, r.top + 1}, {r.right - 1, cy}, {r.left + 1, r.bottom - 1},
                 RGB(0, 128, 0));
        break;
    case Glyph::Back: // arrow left
        Polygon3(dc, {r.right - 1, r.top + 1}, {r.left + 1, cy}, {r.right - 1, r.bottom - 1},
                 RGB(0, 0, 160));
        break;
    case Glyph::Done: // tick
    case Glyph::Close: {
        Pen pen(CreatePen(PS_SOLID, 2, glyph == Glyph::Done ? RGB(0, 128, 0) : RGB(160, 0, 0)));
        Selected sp(dc, pen.Get());
        if (glyph == Glyph::Done) {
            MoveToEx(dc, r.left + 1, cy, nullptr);
            LineTo(dc, cx - 1, r.bottom - 2);
            LineTo(dc, r.right - 1, r.top + 1);
        } else {
            MoveToEx(dc, r.left + 2, r.top + 2, nullptr);
            LineTo(dc, r.right - 2, r.bottom - 2);
            MoveToEx(dc, r.right - 2, r.top + 2, nullptr);
            LineTo(dc, r.left + 2, r.bottom - 2);
        }
        break;
    }
    }
}

void DrawPicture(HDC dc, const RECT& r, Picture picture) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    switch (picture) {
    case Picture::None:
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        break;
    case Picture::Banner:
        FillGradient(dc, r, RGB(0, 0, 96), RGB(0, 128, 160), true);
        Disc(dc, {r.left + w / 6, r.top + h / 8, r.right - w / 6, r.top + h / 8 + w * 2 / 3},
             RGB(220, 240, 255), RGB(255, 255, 255));
        break;
    case Picture::Icon:
    case Picture::Final:
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        Disc(dc, {r.left + 1, r.top + 1, r.right - w / 4, r.bottom - h / 4}, RGB(200, 230, 255),
             RGB(0, 0, 128));
        Bar(dc, {r.right - w / 3, r.bottom - h / 3, r.right - 1, r.bottom - 1}, RGB(0, 0, 128));
        break;
    case Picture::Warning:
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        Polygon3(dc, {r.left + w / 2, r.top + 1}, {r.right - 1, r.bottom - 1},
                 {r.left + 1, r.bottom - 1}, RGB(220, 0, 0));
        Bar(dc, {r.left + w / 2 - 1, r.top + h / 3, r.left + w / 2 + 1, r.bottom - h / 3},
            RGB(255, 255, 255));
        Bar(dc, {r.left + w / 2 - 1, r.bottom - 4, r.left + w / 2 + 1, r.bottom - 2},
            RGB(255, 255, 255));
        break;
    }
}

} // namespace ui::win32
