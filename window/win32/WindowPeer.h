#pragma once
// A real child window behind a portable control. Property changes of the
// control arrive through Changed() and are forwarded to the window at once.
#include "window/controls/Control.h"
#include "window/win32/GdiObjects.h"

#include <string>

#include "platform/win32/WinApi.h"

namespace ui::win32 {

class NativeForm;

class WindowPeer : public ControlPeer {
  public:
    WindowPeer(Control& control, NativeForm& form);
    ~WindowPeer() override;
    WindowPeer(const WindowPeer&) = delete;
    WindowPeer& operator=(const WindowPeer&) = delete;

    // Creates the window as a child of the form's window.
    void Create(HWND formWindow);
    HWND Handle() const { return hwnd_; }
    Control& Target() const { return control_; }

    void Changed(Change what) override;
    // Custom-drawn peers paint here; others leave it to the system class.
    virtual void Paint(HDC) {}
    virtual void DrawItem(const DRAWITEMSTRUCT&) {}
    // WM_COMMAND notifications from the window, before any click handler runs.
    virtual void Command(WORD) {}
    // Notifications of common controls (WM_NOTIFY); true when handled.
    virtual bool Notify(const NMHDR&, LRESULT&) { return false; }

  protected:
    virtual const wchar_t* WindowClass() const;
    // The class styles; Create adds WS_TABSTOP where the control takes the focus.
    virtual DWORD Style() const { return 0; }
    virtual void AfterCreate() {}
    virtual void ContentChanged() { InvalidateRect(hwnd_, nullptr, TRUE); }
    HFONT FontHandle() const { return font_.Get(); }
    // What the control is drawn on: the window colour on a panel, the
    // button face elsewhere.
    HBRUSH Background() const;
    RECT ClientRect() const;

  private:
    void ApplyBounds();
    void ApplyFont();
    void ApplyVisible();

    Control& control_;
    NativeForm& form_;
    HWND hwnd_ = nullptr;
    Font font_;
};

std::wstring WindowText(HWND hwnd);

// The window class of every custom-drawn control.
const wchar_t* PaintedClassName();

} // namespace ui::win32
