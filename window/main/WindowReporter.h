#pragma once
// The scan and the removal shown in the main window: the scan log page's
// log, status caption, bar, "Please hold on...", verdict and buttons, and
// the removal's progress window in front of the main window.
#include "engine/core/ProgramState.h"
#include "engine/core/RunReporter.h"
#include "engine/core/SystemServices.h"
#include "window/controls/DesktopServices.h"
#include "window/controls/Form.h"
#include "window/controls/Gauge.h"
#include "window/controls/Image.h"
#include "window/controls/Label.h"
#include "window/controls/RichLog.h"
#include "window/controls/SpeedButton.h"
#include "window/review/ProgressForm.h"

namespace quorvex {

struct ScanLogPageControls {
    ui::RichLog& LogView;
    ui::ShadowLabel& StageCaption;
    ui::Gauge& ScanProgress;
    ui::Label& HoldOnLabel;
    ui::Label& VerdictLabel;
    ui::Image& VerdictImage;
    ui::SpeedButton& ScanContinueButton;
    ui::SpeedButton& AllDoneButton;
    ui::SpeedButton& SaveReportButton;
};

struct RemovalWindow {
    ProgressForm& RemovalProgress;
    const ui::Form& MainWindow; // the progress window stands in its middle
};

class WindowReporter : public RunReporter {
  public:
    // The alarm plays and messages show on the desktop; the user's wish to
    // stop is state.StopRequested.
    WindowReporter(ProgramState& state, DesktopServices& desktop, ScanLogPageControls page,
                   RemovalWindow removal)
        : state_(state), desktop_(desktop), page_(page), removal_(removal) {}

    void ClearLog() override { page_.LogView.Clear(); }
    void LogTextSize(int points) override { page_.LogView.SetSelSize(points); }
    void LogLine(std::uint8_t style, std::string_view text) override;
    void Stage(std::string_view caption) override {
        page_.StageCaption.SetCaption(std::string(caption));
    }
    void ProgressMax(int max) override { page_.ScanProgress.SetMax(max); }
    void ProgressPosition(int position) override { page_.ScanProgress.SetPosition(position); }
    void ProgressStep() override { page_.ScanProgress.StepIt(); }
    bool StopRequested() override;
    void Busy(bool busy) override { page_.HoldOnLabel.SetVisible(busy); }
    void ShowLog() override { page_.LogView.Repaint(); }
    void Verdict(bool found) override;
    void ScanEnded() override { page_.SaveReportButton.Show(); }
    void RemovalStarted() override;
    void RemovalSteps(int max) override;
    void RemovalStep() override;
    void ShowRemovalProgress() override { removal_.RemovalProgress.RemovalBar.Repaint(); }
    void RemovalEnded() override { removal_.RemovalProgress.Hide(); }
    void ShowError(std::string_view text) override { desktop_.ShowErrorMessage(text); }

  private:
    ProgramState& state_;
    DesktopServices& desktop_;
    ScanLogPageControls page_;
    RemovalWindow removal_;
};

} // namespace quorvex
