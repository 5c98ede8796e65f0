#include "window/controls/Control.h"

#include "window/controls/Form.h"

#include <algorithm>
#include <cmath>

namespace ui {

Control::Control(Control* parent, std::string name) : name_(std::move(name)), parent_(parent) {
    if (parent_)
        parent_->children_.push_back(this);
}

Control::~Control() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (Control* child : children_)
        child->parent_ = nullptr;
}

void Control::SetCaption(std::string caption) {
    if (caption == caption_)
        return;
    caption_ = std::move(caption);
    Notify(Change::Text);
}

void Control::SetVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    NotifyTree(Change::Visible);
}

bool Control::Showing() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->visible_)
            return false;
    return true;
}

void Control::SetBounds(int left, int top, int width, int height) {
    Bounds b{left, top, width, height};
    if (b == bounds_)
        return;
    bounds_ = b;
    Notify(Change::Bounds);
}

void Control::SetFont(const Font& font) {
    if (font == font_)
        return;
    font_ = font;
    Notify(Change::Font);
}

void Control::SetFontColor(Color colour) {
    Font f = font_;
    f.Colour = colour;
    SetFont(f);
}

void Control::Click() {
    if (OnClick)
        OnClick();
}

void Control::SetFocus() {
    if (Form* form = OwnerForm())
        form->focused_ = this;
    Notify(Change::Focus);
}

bool Control::Focused() const {
    const Form* form = OwnerForm();
    return form && form->FocusedControl() == this;
}

Form* Control::OwnerForm() {
    Control* top = this;
    while (top->parent_)
        top = top->parent_;
    return dynamic_cast<Form*>(top);
}

const Form* Control::OwnerForm() const {
    return const_cast<Control*>(this)->OwnerForm();
}

void Control::Repaint() {
    Notify(Change::Repaint);
}

static int ScaleValue(int value, int percent) {
    return static_cast<int>(std::lround(static_cast<double>(value) * percent / 100.0));
}

void Control::Scale(int percent) {
    SetBounds(ScaleValue(bounds_.Left, percent), ScaleValue(bounds_.Top, percent),
              ScaleValue(bounds_.Width, percent), ScaleValue(bounds_.Height, percent));
    Font f = font_;
    f.Size = ScaleValue(f.Size, percent);
    SetFont(f);
    for (Control* child : children_)
        child->Scale(percent);
}

void Control::Notify(Change what) {
    if (peer_)
        peer_->Changed(what);
}

void Control::NotifyTree(Change what) {
    Notify(what);
    for (Control* child : children_)
        child->NotifyTree(what);
}

} // namespace ui
