#include "window/controls/Form.h"

#include "window/controls/TabOrder.h"

#include <algorithm>

namespace ui {

void Form::MoveFrame(const Bounds& frame) {
    frame_ = frame;
    Centered = false;
    Notify(Change::Bounds);
}

bool Form::Close() {
    return nativeClose_ ? nativeClose_() : CloseForm();
}

void Form::ShowModal() {
    if (nativeShowModal_)
        nativeShowModal_();
    else
        Show();
}

bool Form::CloseForm() {
    if (OnCloseQuery && !OnCloseQuery())
        return false;
    if (OnClose)
        OnClose();
    Hide();
    return true;
}

Control* Form::FocusTarget() {
    if (focused_ && focused_->Showing() && focused_->TakesFocus())
        return focused_;
    if (Control* main = MainControlOf(*this))
        return main;
    const std::vector<Control*> order = TabOrder(*this);
    return order.empty() ? nullptr : order.front();
}

void Form::MoveFocus(bool backward) {
    const std::vector<Control*> order = TabOrder(*this);
    if (order.empty())
        return;
    const auto at = std::find(order.begin(), order.end(), focused_);
    std::size_t next = 0;
    if (at == order.end())
        next = backward ? order.size() - 1 : 0;
    else {
        const auto index = static_cast<std::size_t>(at - order.begin());
        next = backward ? (index + order.size() - 1) % order.size() : (index + 1) % order.size();
    }
    order[next]->SetFocus();
}

std::function<void()> Form::ActionOfKey(Key key) {
    switch (key) {
    case Key::Tab:
    case Key::BackTab:
        return [this, key] { MoveFocus(key == Key::BackTab); };
    case Key::Escape:
        if (Control* way = EscapeControlOf(*this))
            return [way] { way->Click(); };
        return {};
    case Key::Enter:
    case Key::Space:
        if (focused_ && focused_->Showing())
            return focused_->KeyAction(key);
        return {};
    }
    return {};
}

} // namespace ui
