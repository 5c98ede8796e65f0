#pragma once
#include "window/controls/Control.h"

namespace ui {

enum class FormBorder { Single, Dialog, ToolWindow };

// A top-level window. Its bounds are those of the client area. Its frame is
// the outer window on the screen: the native window keeps it current, and
// MoveFrame places the window there.
class Form : public Control {
  public:
    explicit Form(std::string name) : Control(nullptr, std::move(name)) { Hide(); }
    const Bounds& Frame() const { return frame_; }
    void MoveFrame(const Bounds& frame);
    // For the native window: where the system has put the window.
    void FrameChangedBySystem(const Bounds& frame) { frame_ = frame; }
    FormBorder Border = FormBorder::Single;
    bool Centered = true;
    // Closing: OnCloseQuery may refuse, OnClose runs before the window goes.
    std::function<bool()> OnCloseQuery;
    std::function<void()> OnClose;
    // Asks the form to close as the close box does. True when it closed.
    bool Close();
    // Runs the close handlers and hides the form; what Close does without a
    // native window, and what the native window does before it goes.
    bool CloseForm();
    // Shows the form in front of its owner, which takes no input meanwhile,
    // and returns once it is hidden again; without a native window it is
    // shown and returns at once.
    void ShowModal();
    void SetNativeShowModal(std::function<void()> showModal) {
        nativeShowModal_ = std::move(showModal);
    }
    // For the native window: takes over Close, so that the window goes too.
    void SetNativeClose(std::function<bool()> nativeClose) {
        nativeClose_ = std::move(nativeClose);
    }

    // The control with the keyboard focus, nullptr when none has it.
    Control* FocusedControl() const { return focused_; }
    // For the native window: the user put the focus there (a click).
    void FocusTakenBySystem(Control* control) { focused_ = control; }
    // Where the focus goes when the window comes to the front: the focused
    // control while it shows, else the main control of the page in view.
    Control* FocusTarget();
    // What a key does in the window (Tab and Shift+Tab move the focus in
    // reading order, Escape presses the page's own way out, Enter and Space
    // act on the focused control); empty when nothing.
    std::function<void()> ActionOfKey(Key key);

  private:
    friend class Control; // SetFocus
    void MoveFocus(bool backward);
    Control* focused_ = nullptr;
    Bounds frame_;
    std::function<bool()> nativeClose_;
    std::function<void()> nativeShowModal_;
};

} // namespace ui
