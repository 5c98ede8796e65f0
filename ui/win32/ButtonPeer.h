#pragma once
#include "ui/SpeedButton.h"
#include "ui/win32/WindowPeer.h"

namespace ui::win32 {

// A flat button: a real owner-drawn push button, so it answers BM_CLICK and
// its window text is its caption.
class ButtonPeer : public WindowPeer {
  public:
    ButtonPeer(SpeedButton& button, NativeForm& form) : WindowPeer(button, form), button_(button) {}
    void DrawItem(const DRAWITEMSTRUCT& item) override;

  protected:
    const wchar_t* WindowClass() const override { return L"BUTTON"; }
    DWORD Style() const override { return BS_OWNERDRAW | WS_TABSTOP; }

  private:
    SpeedButton& button_;
};

} // namespace ui::win32
