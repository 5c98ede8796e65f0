#pragma once
// Controls the user types into or ticks: the window holds the state, and
// every change by the user is taken back into the portable control.
#include "window/controls/Button.h"
#include "window/controls/CheckBox.h"
#include "window/controls/Edit.h"
#include "window/win32/WindowPeer.h"

namespace ui::win32 {

class CheckBoxPeer : public WindowPeer {
  public:
    CheckBoxPeer(CheckBox& box, NativeForm& form) : WindowPeer(box, form), box_(box) {}
    void Command(WORD code) override;

  protected:
    const wchar_t* WindowClass() const override { return L"BUTTON"; }
    DWORD Style() const override { return BS_AUTOCHECKBOX; }
    void AfterCreate() override { ContentChanged(); }
    void ContentChanged() override;

  private:
    CheckBox& box_;
};

class PushButtonPeer : public WindowPeer {
  public:
    using WindowPeer::WindowPeer;

  protected:
    const wchar_t* WindowClass() const override { return L"BUTTON"; }
    DWORD Style() const override { return BS_PUSHBUTTON; }
};

class EditPeer : public WindowPeer {
  public:
    EditPeer(Edit& edit, NativeForm& form) : WindowPeer(edit, form) {}
    void Command(WORD code) override;

  protected:
    const wchar_t* WindowClass() const override { return L"EDIT"; }
    DWORD Style() const override { return WS_BORDER | ES_AUTOHSCROLL; }
};

} // namespace ui::win32
