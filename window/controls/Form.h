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
    // For the native window: takes over Close, so that the window goes too.
    void SetNativeClose(std::function<bool()> nativeClose) {
        nativeClose_ = std::move(nativeClose);
    }

  private:
    Bounds frame_;
    std::function<bool()> nativeClose_;
};

} // namespace ui
