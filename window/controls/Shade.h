#pragma once
#include "window/controls/Control.h"

namespace ui {

// Gradient strip.
class Shade : public Control {
  public:
    using Control::Control;
    Color BeginColor = clNavy;
    Color EndColor = clBtnFace;
    bool Vertical = false;
};

} // namespace ui
