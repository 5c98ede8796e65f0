#include "window/win32/NativeForm.h"

#include "platform/win32/WideText.h"
#include "window/controls/Bevel.h"
#include "window/controls/Gauge.h"
#include "window/controls/Image.h"
#include "window/controls/Label.h"
#include "window/controls/ListView.h"
#include "window/controls/Panel.h"
#include "window/controls/RichLog.h"
#include "window/controls/Shade.h"
#include "window/controls/SpeedButton.h"
#include "window/win32/ButtonPeer.h"
#include "window/win32/DrawnPeers.h"
#include "window/win32/InputPeers.h"
#include "window/win32/LabelPeer.h"
#include "window/win32/ListViewPeer.h"
#include "window/win32/RichLogPeer.h"

#include <commctrl.h>

namespace ui::win32 {

namespace {

const wchar_t* FormClassName() {
    static const wchar_t* name = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW; // replaced per window once created
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
        wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = L"QuorvexForm";
        RegisterClassW(&wc);
        return L"QuorvexForm";
    }();
    return name;
}

DWORD FormStyle(FormBorder border) {
    switch (border) {
    case FormBorder::Single:
        return WS_CAPTION | WS_SYSMENU | WS_BORDER | WS_CLIPCHILDREN;
    case FormBorder::Dialog:
        return WS_CAPTION | WS_SYSMENU | WS_DLGFRAME | WS_CLIPCHILDREN;
    case FormBorder::ToolWindow:
        return WS_CAPTION | WS_CLIPCHILDREN;
    }
    return WS_CAPTION;
}

std::unique_ptr<WindowPeer> MakePeer(Control& c, NativeForm& form) {
    if (auto* b = dynamic_cast<SpeedButton*>(&c))
        return std::make_unique<ButtonPeer>(*b, form);
    if (auto* l = dynamic_cast<ShadowLabel*>(&c))
        return std::make_unique<LabelPeer>(*l, form);
    if (auto* l = dynamic_cast<Label*>(&c))
        return std::make_unique<LabelPeer>(*l, form);
    if (auto* g = dynamic_cast<Gauge*>(&c))
        return std::make_unique<GaugePeer>(*g, form);
    if (auto* s = dynamic_cast<Shade*>(&c))
        return std::make_unique<ShadePeer>(*s, form);
    if (dynamic_cast<Bevel*>(&c))
        return std::make_unique<BevelPeer>(c, form);
    if (dynamic_cast<Panel*>(&c))
        return std::make_unique<PanelPeer>(c, form);
    if (auto* i = dynamic_cast<Image*>(&c))
        return std::make_unique<ImagePeer>(*i, form);
    if (auto* r = dynamic_cast<RichLog*>(&c))
        return std::make_unique<RichLogPeer>(*r, form);
    if (auto* l = dynamic_cast<ListView*>(&c))
        return std::make_unique<ListViewPeer>(*l, form);
    if (auto* b = dynamic_cast<CheckBox*>(&c))
        return std::make_unique<CheckBoxPeer>(*b, form);
    if (dynamic_cast<Button*>(&c))
        return std::make_unique<PushButtonPeer>(c, form);
    if (auto* e = dynamic_cast<Edit*>(&c))
        return std::make_unique<EditPeer>(*e, form);
    return nullptr; // containers: their children sit on the form directly
}

} // namespace

NativeForm::NativeForm(Form& form, HWND owner) : form_(form) {
    hwnd_ = CreateWindowExW(form.Border == FormBorder::ToolWindow ? WS_EX_TOOLWINDOW : 0,
                            FormClassName(), quorvex::win32::Utf8ToWide(form.Caption()).c_str(),
                            FormStyle(form.Border), CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, owner,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NativeForm::WindowProc));
    ApplyBounds();
    CreatePeers(form_);
    AddToolTips();
    form_.AttachPeer(this);
    form_.SetNativeClose([this] { return RequestClose(); });
    form_.SetNativeShowModal([this] { RunModal(); });
    if (form_.Visible())
        ShowWindow(hwnd_, SW_SHOW);
}

NativeForm::~NativeForm() {
    form_.SetNativeClose(nullptr);
    form_.SetNativeShowModal(nullptr);
    form_.AttachPeer(nullptr);
    peers_.clear();
    if (IsWindow(hwnd_)) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

void NativeForm::CreatePeers(Control& parent) {
    for (Control* child : parent.Children()) {
        if (auto peer = MakePeer(*child, *this)) {
            peer->Create(hwnd_);
            // Later controls lie above earlier ones, as the layout places them.
            SetWindowPos(peer->Handle(), HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            peers_.push_back(std::move(peer));
        }
        CreatePeers(*child);
    }
}

void NativeForm::AddToolTips() {
    for (const auto& peer : peers_) {
        const std::string& hint = peer->Target().Hint;
        if (hint.empty())
            continue;
        if (!toolTips_)
            toolTips_ =
                CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, TTS_ALWAYSTIP, 0, 0, 0, 0,
                                hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
        std::wstring text = quorvex::win32::Utf8ToWide(hint);
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V1_SIZE;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        tool.uId = reinterpret_cast<UINT_PTR>(peer->Handle());
        tool.lpszText = text.data();
        SendMessageW(toolTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

WindowPeer* NativeForm::PeerOf(HWND child) const {
    for (const auto& p : peers_)
        if (p->Handle() == child)
            return p.get();
    return nullptr;
}

void NativeForm::ApplyBounds() {
    const Bounds& b = form_.GetBounds();
    RECT r{0, 0, b.Width, b.Height};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
    int w = r.right - r.left, h = r.bottom - r.top;
    int x = form_.Frame().Left, y = form_.Frame().Top;
    if (form_.Centered) {
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        x = work.left + (work.right - work.left - w) / 2;
        y = work.top + (work.bottom - work.top - h) / 2;
    } else if (form_.Frame().Width > 0 && form_.Frame().Height > 0) {
        w = form_.Frame().Width;
        h = form_.Frame().Height;
    }
    SetWindowPos(hwnd_, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    ReportFrame();
}

void NativeForm::ReportFrame() {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    form_.FrameChangedBySystem({r.left, r.top, r.right - r.left, r.bottom - r.top});
}

void NativeForm::Changed(Change what) {
    switch (what) {
    case Change::Text:
        SetWindowTextW(hwnd_, quorvex::win32::Utf8ToWide(form_.Caption()).c_str());
        break;
    case Change::Visible:
        ShowWindow(hwnd_, form_.Visible() ? SW_SHOW : SW_HIDE);
        if (form_.Visible())
            UpdateWindow(hwnd_);
        break;
    case Change::Bounds:
        ApplyBounds();
        break;
    case Change::Repaint:
        PaintPending();
        break;
    case Change::Font:
    case Change::Content:
    case Change::Focus:
        break;
    }
}

void NativeForm::PaintPending() {
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void NativeForm::RunHandler(const std::function<void()>& handler) {
    ++handlerDepth_;
    handler();
    --handlerDepth_;
    if (handlerDepth_ == 0 && destroyPending_)
        DestroyWindow(hwnd_);
}

void NativeForm::RunModal() {
    HWND owner = GetWindow(hwnd_, GW_OWNER);
    if (owner)
        EnableWindow(owner, FALSE);
    form_.Show();
    MSG msg;
    bool quit = false;
    while (form_.Visible() && IsWindow(hwnd_)) {
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            quit = true;
            break;
        }
        Dispatch(msg);
    }
    if (owner) {
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
    if (quit) // for the main loop to end on
        PostQuitMessage(static_cast<int>(msg.wParam));
}

bool NativeForm::RequestClose() {
    if (!form_.CloseForm())
        return false;
    // A scan still running in a handler finishes on a hidden window; the
    // window goes when the handler returns.
    if (handlerDepth_ > 0)
        destroyPending_ = true;
    else
        DestroyWindow(hwnd_);
    return true;
}

LRESULT CALLBACK NativeForm::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<NativeForm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return self ? self->OnMessage(msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT NativeForm::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND:
        if (WindowPeer* peer = PeerOf(reinterpret_cast<HWND>(lp))) {
            peer->Command(HIWORD(wp));
            if (HIWORD(wp) == BN_CLICKED)
                RunHandler([&target = peer->Target()] { target.Click(); });
            return 0;
        }
        break;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        if (WindowPeer* peer = PeerOf(item->hwndItem)) {
            peer->DrawItem(*item);
            return TRUE;
        }
        break;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lp);
        LRESULT result = 0;
        if (WindowPeer* peer = PeerOf(header->hwndFrom); peer && peer->Notify(*header, result))
            return result;
        break;
    }
    // The focus is the form's: kept while another window is in front (a
    // message box), given back when it comes to the front again.
    case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE) {
            TakeFocusFromSystem();
            return 0;
        }
        FocusTarget();
        return 0;
    case WM_SETFOCUS:
        FocusTarget();
        return 0;
    case WM_MOVE:
    case WM_SIZE:
        ReportFrame();
        break;
    case WM_CLOSE:
        RequestClose();
        return 0;
    case WM_DESTROY:
        if (!GetWindow(hwnd_, GW_OWNER)) // the main window ends the program
            PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

void NativeForm::TakeFocusFromSystem() {
    HWND focus = GetFocus();
    if (WindowPeer* peer = focus ? PeerOf(focus) : nullptr)
        form_.FocusTakenBySystem(&peer->Target());
}

void NativeForm::FocusTarget() {
    Control* target = form_.FocusTarget();
    if (auto* peer = target ? dynamic_cast<WindowPeer*>(target->Peer()) : nullptr)
        SetFocus(peer->Handle());
}

bool NativeForm::OnKey(WPARAM key) {
    TakeFocusFromSystem();
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    Key pressed{};
    switch (key) {
    case VK_TAB:
        pressed = shift ? Key::BackTab : Key::Tab;
        break;
    case VK_RETURN:
        pressed = Key::Enter;
        break;
    case VK_SPACE:
        pressed = Key::Space;
        break;
    case VK_ESCAPE:
        pressed = Key::Escape;
        break;
    default:
        return false;
    }
    const std::function<void()> action = form_.ActionOfKey(pressed);
    if (!action)
        return false;
    // From now on the window shows where the focus is.
    SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    RunHandler(action);
    return true;
}

bool NativeForm::TranslateKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || !msg.hwnd || GetKeyState(VK_CONTROL) < 0)
        return false;
    HWND top = GetAncestor(msg.hwnd, GA_ROOT);
    wchar_t name[32] = {};
    if (!top || !GetClassNameW(top, name, 32) || lstrcmpW(name, FormClassName()) != 0)
        return false;
    auto* form = reinterpret_cast<NativeForm*>(GetWindowLongPtrW(top, GWLP_USERDATA));
    return form && form->OnKey(msg.wParam);
}

int NativeForm::RunMessageLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        Dispatch(msg);
    return static_cast<int>(msg.wParam);
}

void NativeForm::Dispatch(const MSG& msg) {
    if (TranslateKey(msg))
        return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

} // namespace ui::win32
