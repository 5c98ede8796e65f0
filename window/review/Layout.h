#pragma once
// Placing the controls of the review windows, in pixels at 100 %.
#include "window/controls/Control.h"
#include "window/controls/Label.h"
#include "window/controls/SpeedButton.h"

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

// The heading of the settings page's style, and the button row at 216.
inline void Heading(ui::ShadowLabel& label, std::string caption, int width = 400) {
    Place(label, 10, 6, width, 16, std::move(caption));
    label.SetFont(BoldFont());
}

inline void CloseButton(ui::SpeedButton& button) {
    Place(button, 349, 216, 105, 18, "Close ");
    button.Image = ui::Glyph::Back;
}

} // namespace quorvex::review
