#pragma once
// The controls of the scan log page and the removal's progress window,
// without a window, and the window's reporter over them: for tests of what
// the window shows of a scan or a removal (the engine's own tests read a
// RecordingReporter).
#include "engine/scan/ScanContext.h"
#include "window/main/WindowReporter.h"

#include <optional>

namespace quorvex::fakes {

struct ScanPageControls {
    ui::RichLog log{nullptr, "Flatmemo1"};
    ui::ShadowLabel label2{nullptr, "label2"};
    ui::Gauge gau1{nullptr, "gau1"};
    ui::Label Label17{nullptr, "Label17"};
    ui::Label Label4{nullptr, "Label4"};
    ui::Image Image2{nullptr, "Image2"};
    ui::SpeedButton SpeedButton2{nullptr, "SpeedButton2"};
    ui::SpeedButton SpeedButton3{nullptr, "SpeedButton3"};
    ui::SpeedButton SpeedButton8{nullptr, "SpeedButton8"};
    ui::Form mainWindow{"Form1"};
    TForm4 form4;

    ScanLogPageControls Page() {
        return {log,    label2,       gau1,         Label17,     Label4,
                Image2, SpeedButton2, SpeedButton3, SpeedButton8};
    }

    // The stages tell these controls what they do, as in the window.
    WindowReporter& Reporter(ProgramState& state, DesktopServices& desktop) {
        reporter_.emplace(state, desktop, Page(), RemovalWindow{form4, mainWindow});
        return *reporter_;
    }

  private:
    std::optional<WindowReporter> reporter_;
};

} // namespace quorvex::fakes
