#pragma once
#include "ui/Control.h"

namespace ui {

enum class FormBorder { Single, Dialog, ToolWindow };

// A top-level window. Its bounds are those of the client area; Left and Top
// are ignored when Centered is set.
class Form : public Control {
  public:
    explicit Form(std::string name) : Control(nullptr, std::move(name)) { Hide(); }
    FormBorder Border = FormBorder::Single;
    bool Centered = true;
    // Closing: OnCloseQuery may refuse, OnClose runs before the window goes.
    std::function<bool()> OnCloseQuery;
    std::function<void()> OnClose;
    // Asks the form to close as the close box does. True when it closed.
    bool Close();
};

} // namespace ui
