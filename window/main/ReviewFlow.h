#pragma once
// The two "Continue" buttons after a scan: the one on the scan log page leads
// to the result list, or removes every finding at once when the list is not
// to be shown; the one on the result list page removes what stays checked.
#include "engine/core/ProgramState.h"
#include "engine/core/SystemServices.h"
#include "window/controls/Label.h"
#include "window/controls/PageControl.h"
#include "window/main/WindowReporter.h"
#include "window/review/ResultListPage.h"

namespace quorvex {

struct ReviewContext {
    ProgramState& State;
    SystemServices& System;
    WindowReporter& Report;
    ui::PageControl& WizardPages;
    ScanLogPageControls ScanLog;
    ResultListPage& ResultList;
    ui::Label& FinalBackupNote;  // on the final page
    ui::Label& FinalRestoreLink; // under it: puts the backup back
};

// "Continue" on the scan log page.
void ContinueFromScanLogPage(ReviewContext& ctx);
// "Continue" on the result list page.
void ContinueFromResultListPage(ReviewContext& ctx);

} // namespace quorvex
