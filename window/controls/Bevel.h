#pragma once
#include "window/controls/Control.h"

namespace ui {

// An etched line or frame.
class Bevel : public Control {
  public:
    using Control::Control;
};

} // namespace ui
