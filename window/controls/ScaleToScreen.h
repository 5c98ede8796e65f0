#pragma once
#include "window/controls/Control.h"

namespace ui {

// The percentage a window is enlarged to on a screen W pixels wide:
// 100 + round((W - 1152) / 1152 x 100), halves to the even neighbour;
// 100 at 1152 pixels or less.
int ScalePercentForScreen(int screenWidth);

// Enlarges a window with all its controls and fonts once, when it is created.
void ScaleToScreen(Control& window, int screenWidth);

} // namespace ui
