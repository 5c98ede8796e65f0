#pragma once
// The small window in front of the main window while findings are removed.
#include "ui/Form.h"
#include "ui/Gauge.h"
#include "ui/Label.h"
#include "ui/Shade.h"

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
