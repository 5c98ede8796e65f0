#pragma once
// Owning wrappers for the GDI objects the peers create.
#include "platform/win32/WinApi.h"

namespace ui::win32 {

template <typename Handle> class GdiObject {
  public:
    GdiObject() = default;
    explicit GdiObject(Handle h) : h_(h) {}
    ~GdiObject() { Reset(); }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    void Reset(Handle h = nullptr) {
        if (h_)
            DeleteObject(h_);
        h_ = h;
    }
    Handle Get() const { return h_; }

  private:
    Handle h_ = nullptr;
};

using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using Pen = GdiObject<HPEN>;

// Selects an object into a device context for one scope.
class Selected {
  public:
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~Selected() { SelectObject(dc_, old_); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

  private:
    HDC dc_;
    HGDIOBJ old_;
};

// Shapes filled with one colour and outlined with another.
void DrawEllipse(HDC dc, const RECT& r, COLORREF fill, COLORREF edge);
void DrawBox(HDC dc, const RECT& r, COLORREF fill, COLORREF edge);
void FillSolid(HDC dc, const RECT& r, COLORREF fill);

// Vertical or horizontal two-colour gradient over a rectangle.
void FillGradient(HDC dc, const RECT& r, COLORREF from, COLORREF to, bool vertical);

} // namespace ui::win32
