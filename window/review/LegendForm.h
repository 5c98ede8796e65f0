#pragma once
// The legend of the result list: what the four kind pictures mean.
#include "window/controls/Form.h"
#include "window/controls/Image.h"
#include "window/controls/Label.h"
#include "window/controls/Panel.h"
#include "window/controls/Shade.h"
#include "window/controls/SpeedButton.h"

namespace quorvex {

class LegendForm : public ui::Form {
  public:
    // Created hidden and scaled to the screen once, here.
    explicit LegendForm(int screenWidth);

    // The legend button of the result list page: the legend stands against
    // the right side of the main window, as tall as it, without being modal.
    void ShowBeside(const ui::Form& mainWindow);
    void OnCloseClicked();

    ui::Panel Backdrop{this, "Backdrop"}; // everything below stands on it
    ui::Shade TopShade{&Backdrop, "TopShade"};
    ui::Label Heading{&Backdrop, "Heading"};
    ui::Shade HeadingShade{&Backdrop, "HeadingShade"};
    ui::Image ModuleImage{&Backdrop, "ModuleImage"};
    ui::Label ModuleText{&Backdrop, "ModuleText"};
    ui::Image RegistryImage{&Backdrop, "RegistryImage"};
    ui::Label RegistryText{&Backdrop, "RegistryText"};
    ui::Image FileImage{&Backdrop, "FileImage"};
    ui::Label FileText{&Backdrop, "FileText"};
    ui::Image FolderImage{&Backdrop, "FolderImage"};
    ui::Label FolderText{&Backdrop, "FolderText"};
    ui::SpeedButton CloseButton{&Backdrop, "CloseButton"};
};

} // namespace quorvex
