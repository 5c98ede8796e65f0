#pragma once
// Deleting a backup from the window: the user confirms, knowing that it can
// then no longer be put back; the deletion of "--delete-backup" does the
// work with all its checks, and an error box tells why nothing or not all
// of it went.
#include "engine/core/SystemServices.h"
#include "engine/removal/Restore.h"
#include "window/controls/DesktopServices.h"

namespace quorvex {

// False when the user did not confirm: then nothing ran.
bool DeleteBackupAsked(FileServices& files, DesktopServices& desktop, const BackupSummary& backup);

} // namespace quorvex
