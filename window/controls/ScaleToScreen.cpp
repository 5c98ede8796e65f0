#include "window/controls/ScaleToScreen.h"

namespace ui {

int ScalePercentForScreen(int screenWidth) {
    constexpr int designWidth = 1152;
    if (screenWidth <= designWidth)
        return 100;
    const int numerator = (screenWidth - designWidth) * 100;
    int quotient = numerator / designWidth;
    const int twiceRemainder = 2 * (numerator % designWidth);
    if (twiceRemainder > designWidth || (twiceRemainder == designWidth && quotient % 2 == 1))
        ++quotient;
    return 100 + quotient;
}

void ScaleToScreen(Control& window, int screenWidth) {
    const int percent = ScalePercentForScreen(screenWidth);
    if (percent != 100)
        window.Scale(percent);
}

} // namespace ui
