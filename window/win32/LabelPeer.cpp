#include "window/win32/LabelPeer.h"

#include "platform/win32/WideText.h"

namespace ui::win32 {

void LabelPeer::Paint(HDC dc) {
    RECT r = ClientRect();
    FillRect(dc, &r, Background());
    Selected font(dc, FontHandle());
    SetBkMode(dc, TRANSPARENT);
    std::wstring text = quorvex::win32::Utf8ToWide(Target().Caption());
    const UINT format = DT_LEFT | DT_TOP | DT_NOPREFIX | DT_EXPANDTABS |
                        (label_ && label_->WordWrap ? DT_WORDBREAK : 0);
    if (shadow_) {
        RECT s = r;
        OffsetRect(&s, shadow_->ShadowOffset, shadow_->ShadowOffset);
        SetTextColor(dc, shadow_->ShadowColor);
        DrawTextW(dc, text.c_str(), -1, &s, format);
    }
    SetTextColor(dc, Target().GetFont().Colour);
    DrawTextW(dc, text.c_str(), -1, &r, format);
    if (GetFocus() == Handle()) {
        RECT drawn = r;
        DrawTextW(dc, text.c_str(), -1, &drawn, format | DT_CALCRECT);
        DrawFocusRect(dc, &drawn);
    }
}

} // namespace ui::win32
