#include "window/main/WindowReporter.h"

#include "engine/core/Utf16.h"

namespace quorvex {

void WindowReporter::LogLine(std::uint8_t style, std::string_view text) {
    ui::RichLog& log = page_.Flatmemo1;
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
        if (state_.playalarmsnd)
            desktop_.PlayWaveFile(state_.soundfile);
        page_.Label4.SetCaption("Spyware references found!");
        page_.Label4.SetFontColor(ui::clRed);
        page_.Label4.Show();
        page_.Image2.Show();
        page_.SpeedButton3.Hide();
        page_.SpeedButton2.Show();
    } else {
        page_.Label4.SetCaption("No Spyware references found.");
        page_.Label4.SetFontColor(ui::clBlack);
        page_.Label4.Show();
        page_.Image2.Hide();
        page_.SpeedButton2.Hide();
        page_.SpeedButton3.Show();
    }
}

void WindowReporter::RemovalStarted() {
    removal_.Form4.GradProgress1.SetPosition(0);
    removal_.Form4.CentreOn(removal_.MainWindow);
    removal_.Form4.Show();
}

void WindowReporter::RemovalSteps(int max) {
    removal_.Form4.GradProgress1.SetMax(max);
    removal_.Form4.Repaint();
    removal_.Form4.ShadowLabel1.Repaint();
}

void WindowReporter::RemovalStep() {
    removal_.Form4.GradProgress1.StepIt();
    removal_.Form4.GradProgress1.Repaint();
}

} // namespace quorvex
