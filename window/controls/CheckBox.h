#pragma once
#include "window/controls/Control.h"

namespace ui {

class CheckBox : public Control {
  public:
    using Control::Control;
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);

  private:
    bool checked_ = false;
};

} // namespace ui
