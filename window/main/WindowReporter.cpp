#include "window/main/WindowReporter.h"

#include "engine/core/Utf16.h"

namespace quorvex {

void WindowReporter::LogLine(std::uint8_t style, std::string_view text) {
    ui::RichLog& log = page_.LogView;
    switch (style) {
    case StylePlain:
        log.SetSelColor(ui::clBlack), log.SetSelBold(false);
        break;
    case StyleBold:
        log.SetSelColor(ui::clBlack), log.SetSelBold(true);
        break;
    case StyleHeading:
        log.SetSelColor(ui::clBlue), log.SetSelBold(true);
        break;
    case StyleHit:
        log.SetSelColor(ui::clRed), log.SetSelBold(true);
        break;
    default:
        break;
    }
    log.AddLine(ShownText(text));
    log.CaretToEnd();
}

bool WindowReporter::StopRequested() {
    if (state_.StopRequested)
        return true;
    desktop_.ProcessMessages();
    return false;
}

void WindowReporter::Verdict(bool found) {
    if (found) {
        if (state_.PlayAlarmSound)
            desktop_.PlayWaveFile(state_.AlarmSoundFile);
        page_.VerdictLabel.SetCaption("Spyware references found!");
        page_.VerdictLabel.SetFontColor(ui::clRed);
        page_.VerdictLabel.Show();
        page_.VerdictImage.Show();
        page_.AllDoneButton.Hide();
        page_.ScanContinueButton.Show();
        page_.ScanContinueButton.SetFocus(); // the way on, for Enter
    } else {
        page_.VerdictLabel.SetCaption("No Spyware references found.");
        page_.VerdictLabel.SetFontColor(ui::clBlack);
        page_.VerdictLabel.Show();
        page_.VerdictImage.Hide();
        page_.ScanContinueButton.Hide();
        page_.AllDoneButton.Show();
        page_.AllDoneButton.SetFocus();
    }
}

void WindowReporter::RemovalStarted() {
    removal_.RemovalProgress.RemovalBar.SetPosition(0);
    removal_.RemovalProgress.CentreOn(removal_.MainWindow);
    removal_.RemovalProgress.Show();
}

void WindowReporter::RemovalSteps(int max) {
    removal_.RemovalProgress.RemovalBar.SetMax(max);
    removal_.RemovalProgress.Repaint();
    removal_.RemovalProgress.RemovingLabel.Repaint();
}

void WindowReporter::RemovalStep() {
    removal_.RemovalProgress.RemovalBar.StepIt();
    removal_.RemovalProgress.RemovalBar.Repaint();
}

} // namespace quorvex
