#pragma once
// The controls Tab stops at, in reading order: row by row from the top, each
// row from the left, whatever order they were made in; the controls of a
// container (the banner strip, a page) together, where the container lies.
#include "window/controls/Control.h"

#include <vector>

namespace ui {

// The showing controls under root that take the focus.
std::vector<Control*> TabOrder(Control& root);

// The showing page under root whose own way out Escape presses, if any.
Control* EscapeControlOf(Control& root);

// The main control of the showing page under root, if it shows.
Control* MainControlOf(Control& root);

} // namespace ui
