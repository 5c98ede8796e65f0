#pragma once
#include "window/controls/Control.h"

namespace ui {

// Gradient progress bar. A position below 0 or above the maximum is ignored;
// a maximum below the position pulls the position down to it. Every change of
// position repaints at once.
class Gauge : public Control {
  public:
    using Control::Control;
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMax(int max);
    void SetPosition(int position);
    void StepIt() { SetPosition(position_ + 1); }
    Color StartColor = clWhite;
    Color EndColor = clNavy;

  private:
    int max_ = 100;
    int position_ = 0;
};

} // namespace ui
