#include "window/controls/CheckBox.h"

namespace ui {

void CheckBox::SetChecked(bool checked) {
    if (checked == checked_)
        return;
    checked_ = checked;
    Notify(Change::Content);
}

} // namespace ui
