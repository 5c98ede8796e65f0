#include "ui/win32/ButtonPeer.h"

#include "platform/win32/WideText.h"
#include "ui/win32/Glyphs.h"

namespace ui::win32 {

void ButtonPeer::DrawItem(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (pressed)
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    else
        DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);

    const int glyph = r.bottom - r.top - 4;
    RECT glyphRect = button_.ImageRight
                         ? RECT{r.right - glyph - 4, r.top + 2, r.right - 4, r.bottom - 2}
                         : RECT{r.left + 4, r.top + 2, r.left + 4 + glyph, r.bottom - 2};
    DrawGlyph(dc, glyphRect, button_.Image);

    RECT text = r;
    if (button_.Image != Glyph::None)
        (button_.ImageRight ? text.right : text.left) +=
            button_.ImageRight ? -glyph - 4 : glyph + 4;
    if (pressed)
        OffsetRect(&text, 1, 1);
    Selected font(dc, FontHandle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    std::wstring caption = quorvex::win32::Utf8ToWide(button_.Caption());
    DrawTextW(dc, caption.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (item.itemState & ODS_FOCUS) {
        InflateRect(&r, -2, -2);
        DrawFocusRect(dc, &r);
    }
}

} // namespace ui::win32
