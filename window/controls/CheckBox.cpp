#include "window/controls/CheckBox.h"

namespace ui {

void CheckBox::SetChecked(bool checked) {
    if (checked == checked_)
        return;
    checked_ = checked;
    Notify(Change::Content);
}

std::function<void()> CheckBox::KeyAction(Key key) {
    if (key != Key::Space)
        return {};
    return [this] {
        SetChecked(!checked_);
        Click();
    };
}

} // namespace ui
