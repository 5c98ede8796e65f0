#include "window/controls/Gauge.h"

namespace ui {

void Gauge::SetMax(int max) {
    if (max == max_)
        return;
    max_ = max;
    if (position_ > max_)
        position_ = max_;
    Notify(Change::Content);
}

void Gauge::SetPosition(int position) {
    if (position < 0 || position > max_ || position == position_)
        return;
    position_ = position;
    Notify(Change::Content);
}

} // namespace ui
