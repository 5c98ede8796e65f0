#include "window/review/ProgressForm.h"

#include "window/review/Layout.h"

namespace quorvex {

namespace {

constexpr ui::Color Rgb(int red, int green, int blue) {
    return static_cast<ui::Color>(red | green << 8 | blue << 16);
}

} // namespace

ProgressForm::ProgressForm() : ui::Form("RemovalProgress") {
    using review::Place;
    SetCaption("Quorvex");
    Border = ui::FormBorder::ToolWindow;
    SetBounds(0, 0, 280, 46);
    Place(RemovingLabel, 48, 3, 220, 16, "Removing selected components..");
    RemovingLabel.SetFont(review::BoldFont());
    Place(RemovalBar, 14, 22, 254, 12);
    RemovalBar.StartColor = Rgb(64, 128, 128);
    RemovalBar.EndColor = Rgb(141, 156, 35);
    Place(RemovalBarShade, 14, 34, 254, 4);
    // Only the removal closes this window.
    OnCloseQuery = [] { return false; };
}

void ProgressForm::CentreOn(const ui::Form& window) {
    const ui::Bounds& outer = window.Frame();
    const ui::Bounds& own = Frame();
    MoveFrame({outer.Left + (outer.Width - own.Width) / 2,
               outer.Top + (outer.Height - own.Height) / 2, own.Width, own.Height});
}

} // namespace quorvex
