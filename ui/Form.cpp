#include "ui/Form.h"

namespace ui {

bool Form::Close() {
    if (OnCloseQuery && !OnCloseQuery())
        return false;
    if (OnClose)
        OnClose();
    Hide();
    return true;
}

} // namespace ui
