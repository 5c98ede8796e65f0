#include "window/win32/WindowPeer.h"

#include "platform/win32/WideText.h"
#include "window/controls/Panel.h"
#include "window/win32/NativeForm.h"

namespace ui::win32 {

namespace {

// Layout is in pixels at 96 dots per inch whatever the system setting.
int PointsToPixels(int points) {
    return MulDiv(points, 96, 72);
}

LRESULT CALLBACK PaintedWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* peer = reinterpret_cast<WindowPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (peer)
            peer->Paint(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // Paint fills the whole control
    case WM_LBUTTONUP:
        if (peer)
            peer->Target().Click();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETCURSOR:
        if (peer && peer->Target().HandCursor) {
            SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649))); // IDC_HAND
            return TRUE;
        }
        break;
    case WM_NCHITTEST:
        // Only controls that react to clicks take the mouse.
        if (peer && !peer->Target().OnClick)
            return HTTRANSPARENT;
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace

std::wstring WindowText(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

const wchar_t* PaintedClassName() {
    static const wchar_t* name = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = PaintedWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        wc.lpszClassName = L"QuorvexPainted";
        RegisterClassW(&wc);
        return L"QuorvexPainted";
    }();
    return name;
}

WindowPeer::WindowPeer(Control& control, NativeForm& form) : control_(control), form_(form) {}

WindowPeer::~WindowPeer() {
    control_.AttachPeer(nullptr);
    if (hwnd_ && IsWindow(hwnd_))
        DestroyWindow(hwnd_);
}

const wchar_t* WindowPeer::WindowClass() const {
    return PaintedClassName();
}

void WindowPeer::Create(HWND formWindow) {
    hwnd_ = CreateWindowExW(
        0, WindowClass(), quorvex::win32::Utf8ToWide(control_.Caption()).c_str(),
        WS_CHILD | WS_CLIPSIBLINGS | Style() | (control_.TakesFocus() ? WS_TABSTOP : 0), 0, 0, 0, 0,
        formWindow, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    control_.AttachPeer(this);
    ApplyFont();
    ApplyBounds();
    AfterCreate();
    ApplyVisible();
}

HBRUSH WindowPeer::Background() const {
    for (const Control* p = control_.Parent(); p; p = p->Parent())
        if (dynamic_cast<const Panel*>(p))
            return GetSysColorBrush(COLOR_WINDOW);
    return GetSysColorBrush(COLOR_BTNFACE);
}

RECT WindowPeer::ClientRect() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return r;
}

void WindowPeer::ApplyBounds() {
    // Child windows sit directly on the form: add the offsets of the
    // containers (pages, page controls) above the control.
    int left = control_.GetBounds().Left, top = control_.GetBounds().Top;
    for (Control* p = control_.Parent(); p && p->Parent(); p = p->Parent()) {
        left += p->GetBounds().Left;
        top += p->GetBounds().Top;
    }
    const Bounds& b = control_.GetBounds();
    SetWindowPos(hwnd_, nullptr, left, top, b.Width, b.Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowPeer::ApplyFont() {
    const ui::Font& f = control_.GetFont();
    font_.Reset(CreateFontW(-PointsToPixels(f.Size), 0, 0, 0, f.Bold ? FW_BOLD : FW_NORMAL, FALSE,
                            f.Underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                            quorvex::win32::Utf8ToWide(f.Name).c_str()));
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), TRUE);
}

void WindowPeer::ApplyVisible() {
    ShowWindow(hwnd_, control_.Showing() ? SW_SHOWNA : SW_HIDE);
}

void WindowPeer::Changed(Change what) {
    if (!hwnd_)
        return;
    switch (what) {
    case Change::Text: {
        // A window that already shows the text is left alone: an edit box the
        // user is typing in would lose its caret.
        std::wstring text = quorvex::win32::Utf8ToWide(control_.Caption());
        if (WindowText(hwnd_) != text)
            SetWindowTextW(hwnd_, text.c_str());
        InvalidateRect(hwnd_, nullptr, TRUE);
        break;
    }
    case Change::Visible:
        ApplyVisible();
        break;
    case Change::Bounds:
        ApplyBounds();
        break;
    case Change::Font:
        ApplyFont();
        InvalidateRect(hwnd_, nullptr, TRUE);
        break;
    case Change::Content:
        ContentChanged();
        break;
    case Change::Repaint:
        form_.PaintPending();
        break;
    case Change::Focus:
        // Not while another window is in front: the form gives the focus
        // back when it comes to the front again.
        if (control_.Showing() && GetActiveWindow() == GetAncestor(hwnd_, GA_ROOT))
            ::SetFocus(hwnd_);
        break;
    }
}

} // namespace ui::win32
