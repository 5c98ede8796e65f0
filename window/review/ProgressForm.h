#pragma once
// The small window in front of the main window while findings are removed.
#include "window/controls/Form.h"
#include "window/controls/Gauge.h"
#include "window/controls/Label.h"
#include "window/controls/Shade.h"

namespace quorvex {

class ProgressForm : public ui::Form {
  public:
    ProgressForm();

    // Places the window in the middle of the given window.
    void CentreOn(const ui::Form& window);

    ui::ShadowLabel RemovingLabel{this, "RemovingLabel"};
    ui::Gauge RemovalBar{this, "RemovalBar"};
    ui::Shade RemovalBarShade{this, "RemovalBarShade"};
};

} // namespace quorvex
