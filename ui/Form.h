#pragma once
#include "ui/Control.h"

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

  private:
    Bounds frame_;
};

} // namespace ui
