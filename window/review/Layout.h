#pragma once
// Placing the controls of the review windows, in pixels at 100 %.
#include "window/controls/Control.h"

#include <string>

namespace quorvex::review {

inline void Place(ui::Control& c, int left, int top, int width, int height,
                  std::string caption = {}) {
    c.SetBounds(left, top, width, height);
    if (!caption.empty())
        c.SetCaption(std::move(caption));
}

inline ui::Font BoldFont() {
    ui::Font f;
    f.Bold = true;
    return f;
}

} // namespace quorvex::review
