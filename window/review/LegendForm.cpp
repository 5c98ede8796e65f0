#include "window/review/LegendForm.h"

#include "window/controls/ScaleToScreen.h"
#include "window/review/Layout.h"

namespace quorvex {

LegendForm::LegendForm(int screenWidth) : ui::Form("Legend") {
    using review::Place;
    SetCaption("Quorvex..");
    Border = ui::FormBorder::Dialog;
    Centered = false;
    SetBounds(0, 0, 176, 240);

    // A 4-pixel border round the panel; the rest is placed on the panel.
    Place(Backdrop, 4, 4, 168, 232);
    Place(TopShade, 2, 2, 164, 3);
    Place(Heading, 6, 9, 150, 13, "Quick overview:");
    Heading.SetFont(review::BoldFont());
    Place(HeadingShade, 6, 24, 156, 2);
    // The strips fade into the panel's (default) window colour.
    TopShade.EndColor = HeadingShade.EndColor = ui::clWhite;

    Place(ModuleImage, 2, 32, 17, 17);
    ModuleImage.Source = ui::Picture::KindModule;
    Place(ModuleText, 21, 32, 145, 52,
          "Indicates that the module is\r\ncurrently running.It will\r\nautomatically be "
          "unload\r\nbefore it gets removed.");
    Place(RegistryImage, 2, 88, 17, 17);
    RegistryImage.Source = ui::Picture::KindRegistry;
    Place(RegistryText, 21, 88, 145, 52,
          "A key in the registry that was\r\ncreated or modified by the \r\nparasite.\r\n");
    Place(FileImage, 2, 130, 17, 17);
    FileImage.Source = ui::Picture::KindFile;
    Place(FileText, 21, 130, 145, 26, "A recognized spyware module\r\non your harddrive.");
    Place(FolderImage, 2, 162, 17, 17);
    FolderImage.Source = ui::Picture::KindFolder;
    Place(FolderText, 21, 162, 145, 39,
          "A folder, most likely containing \r\ncached data or collected\r\nuser information.");

    Place(CloseButton, 94, 208, 70, 20, "Close");
    CloseButton.Image = ui::Glyph::Close;
    CloseButton.OnClick = [this] { OnCloseClicked(); };
    // The close box hides the legend too: it is shown again later.
    OnCloseQuery = [this] {
        Hide();
        return false;
    };

    ScaleToScreen(*this, screenWidth);
}

void LegendForm::ShowBeside(const ui::Form& mainWindow) {
    const ui::Bounds& main = mainWindow.Frame();
    MoveFrame({main.Left + main.Width, main.Top, Frame().Width, main.Height});
    Show();
}

void LegendForm::OnCloseClicked() {
    Hide();
}

} // namespace quorvex
