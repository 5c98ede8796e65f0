#pragma once
// Putting a backup back from the window: the user confirms, the restore that
// "--restore" runs does the work, with all its checks, behind the progress
// window, and one message tells what went back and what was skipped, or, in
// an error box, why nothing was.
#include "engine/core/SystemServices.h"
#include "engine/removal/Restore.h"
#include "window/controls/DesktopServices.h"
#include "window/main/WindowReporter.h"

#include <string>

namespace quorvex {

struct PutBackContext {
    SystemServices& System;
    DesktopServices& Desktop;
    RemovalWindow Progress;
};

// The backup of the folder as the backups page lists it; a backup that
// cannot be read is named by its folder alone.
BackupSummary SummaryOf(SystemServices& system, const std::string& folder);

// False when the user did not confirm: then nothing ran.
bool PutBack(PutBackContext& ctx, const BackupSummary& backup);

} // namespace quorvex
