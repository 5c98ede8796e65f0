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
    ui::RichLog& Flatmemo1;        // the scan log
    ui::ShadowLabel& label2;       // status caption
    ui::Gauge& gau1;               // progress bar
    ui::Label& Label17;            // "Please hold on..."
    ui::Label& Label4;             // the verdict
    ui::Image& Image2;             // its warning picture
    ui::SpeedButton& SpeedButton2; // "Continue"
    ui::SpeedButton& SpeedButton3; // "All done"
    ui::SpeedButton& SpeedButton8; // "Save report"
};

struct RemovalWindow {
    TForm4& Form4;
    const ui::Form& MainWindow; // the progress window stands in its middle
};

class WindowReporter : public RunReporter {
  public:
    // The alarm plays and messages show on the desktop; the user's wish to
    // stop is state.StopRequested.
    WindowReporter(ProgramState& state, DesktopServices& desktop, ScanLogPageControls page,
                   RemovalWindow removal)
        : state_(state), desktop_(desktop), page_(page), removal_(removal) {}

    void ClearLog() override { page_.Flatmemo1.Clear(); }
    void LogTextSize(int points) override { page_.Flatmemo1.SetSelSize(points); }
    void LogLine(std::uint8_t style, std::string_view text) override;
    void Stage(std::string_view caption) override { page_.label2.SetCaption(std::string(caption)); }
    void ProgressMax(int max) override { page_.gau1.SetMax(max); }
    void ProgressPosition(int position) override { page_.gau1.SetPosition(position); }
    void ProgressStep() override { page_.gau1.StepIt(); }
    bool StopRequested() override;
    void Busy(bool busy) override { page_.Label17.SetVisible(busy); }
    void ShowLog() override { page_.Flatmemo1.Repaint(); }
    void Verdict(bool found) override;
    void ScanEnded() override { page_.SpeedButton8.Show(); }
    void RemovalStarted() override;
    void RemovalSteps(int max) override;
    void RemovalStep() override;
    void ShowRemovalProgress() override { removal_.Form4.GradProgress1.Repaint(); }
    void RemovalEnded() override { removal_.Form4.Hide(); }
    void ShowError(std::string_view text) override { desktop_.ShowErrorMessage(text); }

  private:
    ProgramState& state_;
    DesktopServices& desktop_;
    ScanLogPageControls page_;
    RemovalWindow removal_;
};

} // namespace quorvex
