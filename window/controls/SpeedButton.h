#pragma once
#include "window/controls/Control.h"

namespace ui {

enum class Glyph { None, Scan, Configure, Save, Next, Done, Back, Close, Legend };

// A flat button with a small picture.
class SpeedButton : public Control {
  public:
    using Control::Control;
    bool TakesFocus() const override { return true; }
    std::function<void()> KeyAction(Key key) override { return ClickedBy(key); }
    Glyph Image = Glyph::None;
    bool ImageRight = false;
};

} // namespace ui
