#pragma once
// The small window in front of the main window while findings are removed.
#include "window/controls/Form.h"
#include "window/controls/Gauge.h"
#include "window/controls/Label.h"
#include "window/controls/Shade.h"

namespace quorvex {

class TForm4 : public ui::Form {
  public:
    TForm4();

    // Places the window in the middle of the given window.
    void CentreOn(const ui::Form& window);

    ui::ShadowLabel ShadowLabel1{this, "ShadowLabel1"}; // "Removing selected components.."
    ui::Gauge GradProgress1{this, "GradProgress1"};
    ui::Shade SmartShade1{this, "SmartShade1"};
};

} // namespace quorvex
