#pragma once
#include "window/controls/Control.h"

namespace ui {

class CheckBox : public Control {
  public:
    using Control::Control;
    bool TakesFocus() const override { return true; }
    // Space ticks or clears the box, as a click does.
    std::function<void()> KeyAction(Key key) override;
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);

  private:
    bool checked_ = false;
};

} // namespace ui
