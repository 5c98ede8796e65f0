#include "window/review/LegendForm.h"

#include "window/controls/ScaleToScreen.h"
#include "window/review/Layout.h"

namespace quorvex {

TForm3::TForm3(int screenWidth) : ui::Form("Form3") {
    using review::Place;
    SetCaption("Quorvex..");
    Border = ui::FormBorder::Dialog;
    Centered = false;
    SetBounds(0, 0, 176, 240);

    // A 4-pixel border round the panel; the rest is placed on the panel.
    Place(Panel1, 4, 4, 168, 232);
    Place(SmartShade1, 2, 2, 164, 3);
    Place(Label1, 6, 9, 150, 13, "Quick overview:");
    Label1.SetFont(review::BoldFont());
    Place(SmartShade2, 6, 24, 156, 2);
    // The strips fade into the panel's (default) window colour.
    SmartShade1.EndColor = SmartShade2.EndColor = ui::clWhite;

    Place(Image1, 2, 32, 17, 17);
    Image1.Source = ui::Picture::KindModule;
    Place(Label2, 21, 32, 145, 52,
          "Indicates that the module is\r\ncurrently running.It will\r\nautomatically be "
          "unload\r\nbefore it gets removed.");
    Place(Image2, 2, 88, 17, 17);
    Image2.Source = ui::Picture::KindRegistry;
    Place(Label3, 21, 88, 145, 52,
          "A key in the registry that was\r\ncreated or modified by the \r\nparasite.\r\n");
    Place(Image3, 2, 130, 17, 17);
    Image3.Source = ui::Picture::KindFile;
    Place(Label4, 21, 130, 145, 26, "A recognized spyware module\r\non your harddrive.");
    Place(Image4, 2, 162, 17, 17);
    Image4.Source = ui::Picture::KindFolder;
    Place(Label5, 21, 162, 145, 39,
          "A folder, most likely containing \r\ncached data or collected\r\nuser information.");

    Place(SpeedButton7, 94, 208, 70, 20, "Close");
    SpeedButton7.Image = ui::Glyph::Close;
    SpeedButton7.OnClick = [this] { SpeedButton7Click(); };
    // The close box hides the legend too: it is shown again later.
    OnCloseQuery = [this] {
        Hide();
        return false;
    };

    ScaleToScreen(*this, screenWidth);
}

void TForm3::ShowBeside(const ui::Form& mainWindow) {
    const ui::Bounds& main = mainWindow.Frame();
    MoveFrame({main.Left + main.Width, main.Top, Frame().Width, main.Height});
    Show();
}

void TForm3::SpeedButton7Click() {
    Hide();
}

} // namespace quorvex
