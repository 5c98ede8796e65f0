#pragma once
// The legend of the result list: what the four kind pictures mean.
#include "window/controls/Form.h"
#include "window/controls/Image.h"
#include "window/controls/Label.h"
#include "window/controls/Panel.h"
#include "window/controls/Shade.h"
#include "window/controls/SpeedButton.h"

namespace quorvex {

class TForm3 : public ui::Form {
  public:
    // Created hidden and scaled to the screen once, here.
    explicit TForm3(int screenWidth);

    // The legend button of the result list page: the legend stands against
    // the right side of the main window, as tall as it, without being modal.
    void ShowBeside(const ui::Form& mainWindow);
    void SpeedButton7Click(); // "Close"

    ui::Panel Panel1{this, "Panel1"}; // everything below stands on it
    ui::Shade SmartShade1{&Panel1, "SmartShade1"};
    ui::Label Label1{&Panel1, "Label1"}; // "Quick overview:"
    ui::Shade SmartShade2{&Panel1, "SmartShade2"};
    ui::Image Image1{&Panel1, "Image1"}; // module in memory
    ui::Label Label2{&Panel1, "Label2"};
    ui::Image Image2{&Panel1, "Image2"}; // registry
    ui::Label Label3{&Panel1, "Label3"};
    ui::Image Image3{&Panel1, "Image3"}; // file
    ui::Label Label4{&Panel1, "Label4"};
    ui::Image Image4{&Panel1, "Image4"}; // directory
    ui::Label Label5{&Panel1, "Label5"};
    ui::SpeedButton SpeedButton7{&Panel1, "SpeedButton7"};
};

} // namespace quorvex
