#pragma once
// The legend of the result list: what the four kind pictures mean.
#include "ui/Bevel.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Shade.h"
#include "ui/SpeedButton.h"

namespace quorvex {

class TForm3 : public ui::Form {
  public:
    // Created hidden and scaled to the screen once, here.
    explicit TForm3(int screenWidth);

    // The legend button of the result list page: the legend stands against
    // the right side of the main window, as tall as it, without being modal.
    void ShowBeside(const ui::Form& mainWindow);
    void SpeedButton7Click(); // "Close"

    ui::Bevel Bevel1{this, "Bevel1"}; // the lowered panel
    ui::Shade SmartShade1{this, "SmartShade1"};
    ui::Label Label1{this, "Label1"}; // "Quick overview:"
    ui::Shade SmartShade2{this, "SmartShade2"};
    ui::Image Image1{this, "Image1"}; // module in memory
    ui::Label Label2{this, "Label2"};
    ui::Image Image2{this, "Image2"}; // registry
    ui::Label Label3{this, "Label3"};
    ui::Image Image3{this, "Image3"}; // file
    ui::Label Label4{this, "Label4"};
    ui::Image Image4{this, "Image4"}; // directory
    ui::Label Label5{this, "Label5"};
    ui::SpeedButton SpeedButton7{this, "SpeedButton7"};
};

} // namespace quorvex
