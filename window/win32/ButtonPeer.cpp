#include "window/win32/ButtonPeer.h"

#include "platform/win32/WideText.h"
#include "window/win32/Glyphs.h"
#include "window/win32/WindowSubclass.h"

#include <commctrl.h>

namespace ui::win32 {

namespace {

constexpr UINT_PTR MouseWatchId = 1;

bool Inside(HWND button, LPARAM lp) {
    RECT r{};
    GetClientRect(button, &r);
    POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    return PtInRect(&r, p) != FALSE;
}

} // namespace

ButtonPeer::~ButtonPeer() {
    if (IsWindow(Handle()))
        Subclassing().Remove(Handle(), &ButtonPeer::MouseWatch, MouseWatchId);
}

void ButtonPeer::AfterCreate() {
    Subclassing().Set(Handle(), &ButtonPeer::MouseWatch, MouseWatchId,
                      reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK ButtonPeer::MouseWatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                        DWORD_PTR self) {
    if (reinterpret_cast<ButtonPeer*>(self)->OnMouse(msg, lp))
        return 0;
    return Subclassing().Default(hwnd, msg, wp, lp);
}

// The button class would take the focus on a click; the press is tracked
// here instead, the way the button class does it otherwise (BM_CLICK comes
// here as a press and a release too).
bool ButtonPeer::OnMouse(UINT msg, LPARAM lp) {
    HWND h = Handle();
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        pressing_ = true;
        SetCapture(h);
        SendMessageW(h, BM_SETSTATE, TRUE, 0);
        return true;
    case WM_MOUSEMOVE:
        SetHot(Inside(h, lp));
        if (pressing_)
            SendMessageW(h, BM_SETSTATE, Inside(h, lp), 0);
        return true;
    case WM_MOUSELEAVE:
        SetHot(false);
        return true;
    case WM_LBUTTONUP: {
        if (!pressing_)
            return true;
        const bool over = (SendMessageW(h, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
        pressing_ = false;
        ReleaseCapture();
        SendMessageW(h, BM_SETSTATE, FALSE, 0);
        if (over)
            SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED),
                         reinterpret_cast<LPARAM>(h));
        return true;
    }
    case WM_CAPTURECHANGED:
        if (pressing_) { // taken away by another window: no click
            pressing_ = false;
            SendMessageW(h, BM_SETSTATE, FALSE, 0);
        }
        break;
    }
    return false;
}

void ButtonPeer::SetHot(bool hot) {
    if (hot == hot_)
        return;
    hot_ = hot;
    if (hot) {
        TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, Handle(), 0};
        TrackMouseEvent(&leave);
    }
    InvalidateRect(Handle(), nullptr, FALSE);
}

void ButtonPeer::DrawItem(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &r, Background());
    if (pressed)
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    else if (hot_)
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
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT focus = r;
        InflateRect(&focus, -2, -2);
        DrawFocusRect(dc, &focus);
    }
}

} // namespace ui::win32
