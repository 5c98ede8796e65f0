#pragma once
#include "window/controls/Control.h"

namespace ui {

// A one-line edit box; its text is the caption.
class Edit : public Control {
  public:
    using Control::Control;
    bool TakesFocus() const override { return true; }
};

} // namespace ui
