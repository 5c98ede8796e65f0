#pragma once
#include "window/controls/Control.h"

namespace ui {

// Static text, possibly several lines ("\r\n").
class Label : public Control {
  public:
    using Control::Control;
    // A link the keyboard reaches too: Tab stops at it, Enter or Space clicks it.
    bool TabStop = false;
    // Lines broken between words where they would run past the label's width.
    bool WordWrap = false;
    bool TakesFocus() const override { return TabStop; }
    std::function<void()> KeyAction(Key key) override { return ClickedBy(key); }
};

// A label drawn twice: a shadow offset to the lower right, then the text.
class ShadowLabel : public Control {
  public:
    using Control::Control;
    Color ShadowColor = clSilver;
    int ShadowOffset = 1;
};

} // namespace ui
