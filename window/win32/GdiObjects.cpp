#include "window/win32/GdiObjects.h"

namespace ui::win32 {

namespace {

// Selects a solid brush and pen for the length of one shape.
class ShapeColours {
  public:
    ShapeColours(HDC dc, COLORREF fill, COLORREF edge)
        : brush_(CreateSolidBrush(fill)), pen_(CreatePen(PS_SOLID, 1, edge)),
          brushIn_(dc, brush_.Get()), penIn_(dc, pen_.Get()) {}

  private:
    Brush brush_;
    Pen pen_;
    Selected brushIn_;
    Selected penIn_;
};

} // namespace

void DrawEllipse(HDC dc, const RECT& r, COLORREF fill, COLORREF edge) {
    ShapeColours colours(dc, fill, edge);
    Ellipse(dc, r.left, r.top, r.right, r.bottom);
}

void DrawBox(HDC dc, const RECT& r, COLORREF fill, COLORREF edge) {
    ShapeColours colours(dc, fill, edge);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

void FillSolid(HDC dc, const RECT& r, COLORREF fill) {
    Brush brush(CreateSolidBrush(fill));
    FillRect(dc, &r, brush.Get());
}

void FillGradient(HDC dc, const RECT& r, COLORREF from, COLORREF to, bool vertical) {
    const int span = vertical ? r.bottom - r.top : r.right - r.left;
    if (span <= 0)
        return;
    for (int i = 0; i < span; ++i) {
        auto mix = [&](int a, int b) { return a + (b - a) * i / (span > 1 ? span - 1 : 1); };
        COLORREF c = RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                         mix(GetBValue(from), GetBValue(to)));
        Brush brush(CreateSolidBrush(c));
        RECT line = vertical ? RECT{r.left, r.top + i, r.right, r.top + i + 1}
                             : RECT{r.left + i, r.top, r.left + i + 1, r.bottom};
        FillRect(dc, &line, brush.Get());
    }
}

} // namespace ui::win32
