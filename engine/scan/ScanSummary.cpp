#include "engine/scan/ScanSummary.h"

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

void WriteScanSummary(const ProgramState& state, RunReporter& report) {
    report.LogLine(StylePlain, "");
    report.LogLine(StylePlain, "Scan complete...\r\n");
    report.LogTextSize(10);
    report.LogLine(StyleHeading, "Scan-Result:");
    report.LogLine(StyleHeading, "============");
    report.LogTextSize(8);

    report.Verdict(state.FindingCount > 0);
    if (state.FindingCount > 0) {
        report.LogTextSize(10);
        if (state.FindingCount == 1)
            report.LogLine(StyleHit, "1 Spyware reference found.");
        else
            report.LogLine(StyleHit,
                           std::to_string(state.FindingCount) + " Spyware references found.");
        if (state.UserIdSize > 0) {
            report.LogTextSize(8);
            report.LogLine(StylePlain, UserIdLine(state));
        }
    } else {
        report.LogLine(StyleBold, "No Radiate/Aureate,Conducent/Timesink,CometCursor and Cydoor ");
        report.LogLine(StyleBold, "references found on your system. :)");
    }
    report.Stage("Finished.");
    report.ScanEnded();
}

} // namespace quorvex
