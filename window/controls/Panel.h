#pragma once
#include "window/controls/Control.h"

namespace ui {

// A window-coloured panel with a lowered inner bevel. The controls on it are
// its children, placed relative to it and drawn on its colour.
class Panel : public Control {
  public:
    using Control::Control;
};

} // namespace ui
