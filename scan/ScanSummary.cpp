#include "scan/ScanSummary.h"

#include "core/ScanLog.h"

namespace quorvex {

std::string UserIdLine(const ProgramState& state) {
    static const char digits[] = "0123456789ABCDEF";
    std::string line = "Your Aureate User-ID is : ";
    for (int i = 0; i < state.UserIdSize; ++i) {
        std::uint8_t byte = state.UserIdData[static_cast<std::size_t>(i)];
        line += digits[byte >> 4];
        line += digits[byte & 0xF];
    }
    return line;
}

void WriteScanSummary(ProgramState& state, SystemServices& system, SummaryControls& c) {
    ui::RichLog& log = c.Flatmemo1;
    LogLine(log, StylePlain, "");
    LogLine(log, StylePlain, "Scan complete...\r\n");
    log.SetSelSize(10);
    LogLine(log, StyleHeading, "Scan-Result:");
    LogLine(log, StyleHeading, "============");
    log.SetSelSize(8);

    if (state.SpywareCount > 0) {
        if (state.playalarmsnd)
            system.PlayWaveFile(state.soundfile);
        c.Label4.SetCaption("Spyware references found!");
        c.Label4.SetFontColor(ui::clRed);
        c.Label4.Show();
        c.Image2.Show();
        c.SpeedButton3.Hide();
        c.SpeedButton2.Show();
        log.SetSelSize(10);
        if (state.SpywareCount == 1)
            LogLine(log, StyleHit, "1 Spyware reference found.");
        else
            LogLine(log, StyleHit,
                    std::to_string(state.SpywareCount) + " Spyware references found.");
        if (state.UserIdSize > 0) {
            log.SetSelSize(8);
            LogLine(log, StylePlain, UserIdLine(state));
        }
    } else {
        c.Label4.SetCaption("No Spyware references found.");
        c.Label4.SetFontColor(ui::clBlack);
        c.Label4.Show();
        c.Image2.Hide();
        LogLine(log, StyleBold, "No Radiate/Aureate,Conducent/Timesink,CometCursor and Cydoor ");
        LogLine(log, StyleBold, "references found on your system. :)");
        c.SpeedButton2.Hide();
        c.SpeedButton3.Show();
    }
    c.label2.SetCaption("Finished.");
    c.SpeedButton8.Show();
}

} // namespace quorvex
