#pragma once
#include "ui/Control.h"

namespace ui {

class CheckBox : public Control {
  public:
    using Control::Control;
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    int TabOrder = 0;

  private:
    bool checked_ = false;
};

} // namespace ui
