#pragma once
#include "window/controls/SpeedButton.h"
#include "window/win32/WindowPeer.h"

namespace ui::win32 {

// A flat button: a real owner-drawn push button, so it answers BM_CLICK and
// its window text is its caption. It shows an edge only while the mouse is
// over it, and a dotted rectangle inside while it has the focus. Tab stops
// at it; a click presses it without moving the focus from where it is.
class ButtonPeer : public WindowPeer {
  public:
    ButtonPeer(SpeedButton& button, NativeForm& form) : WindowPeer(button, form), button_(button) {}
    ~ButtonPeer() override;
    void DrawItem(const DRAWITEMSTRUCT& item) override;

  protected:
    const wchar_t* WindowClass() const override { return L"BUTTON"; }
    DWORD Style() const override { return BS_OWNERDRAW; }
    void AfterCreate() override;

  private:
    static LRESULT CALLBACK MouseWatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                       DWORD_PTR self);
    // The mouse messages of the button; false leaves one to the button class.
    bool OnMouse(UINT msg, LPARAM lp);
    void SetHot(bool hot);

    SpeedButton& button_;
    bool hot_ = false;      // the mouse is over it
    bool pressing_ = false; // the left button went down on it and is still down
};

} // namespace ui::win32
