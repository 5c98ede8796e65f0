#pragma once
#include "window/controls/Control.h"

namespace ui {

// The pictures of the windows; the four kind pictures follow the kind codes.
enum class Picture {
    None,
    Banner,
    Icon,
    Warning,
    Final,
    KindFile,
    KindRegistry,
    KindModule,
    KindFolder
};

class Image : public Control {
  public:
    using Control::Control;
    Picture Source = Picture::None;
};

} // namespace ui
