#include "window/controls/Form.h"

namespace ui {

void Form::MoveFrame(const Bounds& frame) {
    frame_ = frame;
    Centered = false;
    Notify(Change::Bounds);
}

bool Form::Close() {
    return nativeClose_ ? nativeClose_() : CloseForm();
}

bool Form::CloseForm() {
    if (OnCloseQuery && !OnCloseQuery())
        return false;
    if (OnClose)
        OnClose();
    Hide();
    return true;
}

} // namespace ui
