#pragma once
#include "ui/Control.h"

namespace ui {

enum class Picture { None, Banner, Icon, Warning, Final };

class Image : public Control {
  public:
    using Control::Control;
    Picture Source = Picture::None;
};

} // namespace ui
