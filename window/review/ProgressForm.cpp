#include "window/review/ProgressForm.h"

#include "window/review/Layout.h"

namespace quorvex {

namespace {

constexpr ui::Color Rgb(int red, int green, int blue) {
    return static_cast<ui::Color>(red | green << 8 | blue << 16);
}

} // namespace

TForm4::TForm4() : ui::Form("Form4") {
    using review::Place;
    SetCaption("Quorvex");
    Border = ui::FormBorder::ToolWindow;
    SetBounds(0, 0, 280, 46);
    Place(ShadowLabel1, 48, 3, 220, 16, "Removing selected components..");
    ShadowLabel1.SetFont(review::BoldFont());
    Place(GradProgress1, 14, 22, 254, 12);
    GradProgress1.StartColor = Rgb(64, 128, 128);
    GradProgress1.EndColor = Rgb(141, 156, 35);
    Place(SmartShade1, 14, 34, 254, 4);
    // Only the removal closes this window.
    OnCloseQuery = [] { return false; };
}

void TForm4::CentreOn(const ui::Form& window) {
    const ui::Bounds& outer = window.Frame();
    const ui::Bounds& own = Frame();
    MoveFrame({outer.Left + (outer.Width - own.Width) / 2,
               outer.Top + (outer.Height - own.Height) / 2, own.Width, own.Height});
}

} // namespace quorvex
