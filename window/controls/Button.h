#pragma once
#include "window/controls/Control.h"

namespace ui {

// A standard push button.
class Button : public Control {
  public:
    using Control::Control;
};

} // namespace ui
