#pragma once
#include "core/ProgramState.h"
#include "core/SystemServices.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/RichLog.h"
#include "ui/SpeedButton.h"

namespace quorvex {

struct SummaryControls {
    ui::RichLog& Flatmemo1;
    ui::ShadowLabel& label2;
    ui::Label& Label4;             // verdict
    ui::Image& Image2;             // warning picture
    ui::SpeedButton& SpeedButton2; // "Continue"
    ui::SpeedButton& SpeedButton3; // "All done"
    ui::SpeedButton& SpeedButton8; // "Save report"
};

// The last step of a scan: the verdict in the log and on the page, the alarm
// sound, the Aureate user id, and the buttons that lead on.
void WriteScanSummary(ProgramState& state, SystemServices& system, SummaryControls& controls);

// "Your Aureate User-ID is : " followed by the bytes in upper-case hex.
std::string UserIdLine(const ProgramState& state);

} // namespace quorvex
