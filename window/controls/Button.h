#pragma once
#include "window/controls/Control.h"

namespace ui {

// A standard push button.
class Button : public Control {
  public:
    using Control::Control;
    bool TakesFocus() const override { return true; }
    std::function<void()> KeyAction(Key key) override { return ClickedBy(key); }
};

} // namespace ui
