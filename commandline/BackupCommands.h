#pragma once
// The backups from a command line: listed, one put back, or deleted.
#include "commandline/Console.h"
#include "engine/core/SystemServices.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

// What a backup command does with the folder it is given.
enum class BackupChange { Restore, Delete };
// "restored", "deleted": as a refusal of the folder says it.
std::string_view DoneWord(BackupChange change);

// The backups with their dates and item counts, each item named below its
// backup, on standard output.
int ListBackupsTo(SystemServices& system, Console& console);
// Puts the backup in folder back (the newest when empty), only the items
// named when any are; the exit code.
int RestoreTo(std::string folder, const std::vector<std::string>& only, SystemServices& system,
              Console& console);
// Deletes the backup in the folder asked; the exit code (0 deleted, 3 some
// of it stayed, 2 refused).
int DeleteBackupTo(const std::string& asked, SystemServices& system, Console& console);
// Deletes every backup but the newest made more than days days ago, as its
// folder's name says; the exit code as above, the worst of them.
int DeleteBackupsOlderThanTo(int days, SystemServices& system, Console& console);

} // namespace quorvex
