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
    ui::RichLog LogView{nullptr, "LogView"};
    ui::ShadowLabel StageCaption{nullptr, "StageCaption"};
    ui::Gauge ScanProgress{nullptr, "ScanProgress"};
    ui::Label HoldOnLabel{nullptr, "HoldOnLabel"};
    ui::Label VerdictLabel{nullptr, "VerdictLabel"};
    ui::Image VerdictImage{nullptr, "VerdictImage"};
    ui::SpeedButton ScanContinueButton{nullptr, "ScanContinueButton"};
    ui::SpeedButton AllDoneButton{nullptr, "AllDoneButton"};
    ui::SpeedButton SaveReportButton{nullptr, "SaveReportButton"};
    ui::Form mainWindow{"MainForm"};
    ProgressForm removalProgress;

    ScanLogPageControls Page() {
        return {LogView,      StageCaption,       ScanProgress,  HoldOnLabel,     VerdictLabel,
                VerdictImage, ScanContinueButton, AllDoneButton, SaveReportButton};
    }

    // The stages tell these controls what they do, as in the window.
    WindowReporter& Reporter(ProgramState& state, DesktopServices& desktop) {
        reporter_.emplace(state, desktop, Page(), RemovalWindow{removalProgress, mainWindow});
        return *reporter_;
    }

  private:
    std::optional<WindowReporter> reporter_;
};

} // namespace quorvex::fakes
