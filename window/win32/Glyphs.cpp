#include "window/win32/Glyphs.h"

#include "window/win32/GdiObjects.h"
#include "window/win32/KindPictures.h"

#include <algorithm>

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

void DrawCaption(HDC dc, RECT r, const wchar_t* text, int pixels, COLORREF colour) {
    Font font(CreateFontW(-pixels, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                          DEFAULT_PITCH, L"Arial"));
    Selected sf(dc, font.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawTextW(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

} // namespace

void DrawGlyph(HDC dc, const RECT& r, Glyph glyph) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    const LONG cx = r.left + w / 2, cy = r.top + h / 2;
    switch (glyph) {
    case Glyph::None:
        break;
    case Glyph::Scan: // magnifier
        DrawEllipse(dc, {r.left, r.top, r.left + w * 2 / 3, r.top + h * 2 / 3}, RGB(200, 230, 255),
                    RGB(0, 0, 128));
        FillSolid(dc, {cx, cy, r.right, r.bottom}, RGB(0, 0, 128));
        break;
    case Glyph::Configure: // slider bars
        FillSolid(dc, {r.left, r.top + h / 4, r.right, r.top + h / 4 + 2}, RGB(64, 64, 64));
        FillSolid(dc, {r.left, r.top + h * 3 / 4, r.right, r.top + h * 3 / 4 + 2}, RGB(64, 64, 64));
        FillSolid(dc, {r.left + w / 4, r.top, r.left + w / 4 + 3, r.top + h / 2}, RGB(0, 0, 160));
        FillSolid(dc, {r.right - w / 3, r.top + h / 2, r.right - w / 3 + 3, r.bottom},
                  RGB(0, 0, 160));
        break;
    case Glyph::Save: // disk
        FillSolid(dc, r, RGB(0, 0, 128));
        FillSolid(dc, {r.left + 2, r.top + 1, r.right - 2, cy}, RGB(255, 255, 255));
        break;
    case Glyph::Next: // arrow right
        Polygon3(dc, {r.left + 1, r.top + 1}, {r.right - 1, cy}, {r.left + 1, r.bottom - 1},
                 RGB(0, 128, 0));
        break;
    case Glyph::Back: // arrow left
        Polygon3(dc, {r.right - 1, r.top + 1}, {r.left + 1, cy}, {r.right - 1, r.bottom - 1},
                 RGB(0, 0, 160));
        break;
    case Glyph::Legend: // a page with lines of text
        FillSolid(dc, r, RGB(255, 255, 255));
        for (LONG y = r.top + 3; y < r.bottom - 2; y += 4)
            FillSolid(dc, {r.left + 3, y, r.right - 3, y + 1}, RGB(0, 0, 128));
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

void DrawPicture(HDC dc, const RECT& r, Picture picture, HBRUSH background) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    switch (picture) {
    case Picture::None:
        FillRect(dc, &r, background);
        break;
    case Picture::Banner: {
        FillGradient(dc, r, RGB(0, 0, 96), RGB(0, 128, 160), true);
        // A magnifying glass over the name.
        const int d = w * 2 / 3;
        RECT lens{r.left + (w - d) / 2 - 4, r.top + h / 6, r.left + (w - d) / 2 - 4 + d,
                  r.top + h / 6 + d};
        Pen handle(CreatePen(PS_SOLID, std::max(3, w / 12), RGB(220, 180, 90)));
        {
            Selected sp(dc, handle.Get());
            MoveToEx(dc, lens.right - d / 6, lens.bottom - d / 6, nullptr);
            LineTo(dc, lens.right + d / 5, lens.bottom + d / 5);
        }
        DrawEllipse(dc, lens, RGB(200, 225, 255), RGB(255, 255, 255));
        DrawEllipse(dc,
                    {lens.left + d / 3, lens.top + d / 4, lens.right - d / 3, lens.bottom - d / 5},
                    RGB(200, 20, 20), RGB(120, 0, 0));
        DrawCaption(dc, {r.left, r.bottom - h / 4, r.right, r.bottom - h / 8}, L"QUORVEX", h / 14,
                    RGB(255, 255, 255));
        break;
    }
    case Picture::Icon:
        FillRect(dc, &r, background);
        FillSolid(dc, {r.right - w / 3, r.bottom - h / 3, r.right - 1, r.bottom - 1},
                  RGB(90, 60, 30));
        DrawEllipse(dc, {r.left + 1, r.top + 1, r.right - w / 4, r.bottom - h / 4},
                    RGB(215, 235, 255), RGB(20, 30, 110));
        DrawEllipse(dc, {r.left + w / 4, r.top + h / 5, r.right - w / 2, r.bottom - h / 3},
                    RGB(200, 20, 20), RGB(120, 0, 0));
        break;
    case Picture::Final:
        FillGradient(dc, r, RGB(0, 0, 96), RGB(0, 128, 160), false);
        DrawCaption(dc, r, L"TARNWICK HQ", h / 2, RGB(255, 255, 255));
        break;
    case Picture::KindFile:
    case Picture::KindRegistry:
    case Picture::KindModule:
    case Picture::KindFolder:
        FillRect(dc, &r, background);
        DrawKindPicture(dc, r, static_cast<int>(picture) - static_cast<int>(Picture::KindFile));
        break;
    case Picture::Warning:
        FillRect(dc, &r, background);
        Polygon3(dc, {r.left + w / 2, r.top + 1}, {r.right - 1, r.bottom - 1},
                 {r.left + 1, r.bottom - 1}, RGB(220, 0, 0));
        FillSolid(dc, {r.left + w / 2 - 1, r.top + h / 3, r.left + w / 2 + 1, r.bottom - h / 3},
                  RGB(255, 255, 255));
        FillSolid(dc, {r.left + w / 2 - 1, r.bottom - 4, r.left + w / 2 + 1, r.bottom - 2},
                  RGB(255, 255, 255));
        break;
    }
}

} // namespace ui::win32
