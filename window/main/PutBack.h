#pragma once
// Putting a backup back from the window: the user confirms, the restore that
// "--restore" runs does the work, with all its checks, behind the progress
// window, and the result window lists what went back and what was left as it
// is, or an error box tells why nothing was. A close asked for meanwhile is
// taken once the result has been seen.
#include "engine/core/SystemServices.h"
#include "engine/removal/Restore.h"
#include "window/controls/DesktopServices.h"
#include "window/main/WindowReporter.h"
#include "window/review/PutBackResultForm.h"

#include <string>
#include <vector>

namespace quorvex {

struct PutBackContext {
    SystemServices& System;
    DesktopServices& Desktop;
    RemovalWindow Progress;
    PutBackResultForm& Result;
    ui::Form& MainWindow; // closed once the result is seen, when asked meanwhile
};

// The backup of the folder as the backups page lists it; a backup that
// cannot be read is named by its folder alone.
BackupSummary SummaryOf(SystemServices& system, const std::string& folder);

// Every item of the backup, or only those named (as BackupItemName names
// them). False when the user did not confirm, or the backup cannot be read
// (said in an error box): then nothing ran.
bool PutBack(PutBackContext& ctx, const BackupSummary& backup,
             const std::vector<std::string>& only = {});

} // namespace quorvex
