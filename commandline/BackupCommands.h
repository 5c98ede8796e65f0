#pragma once
// The backups from a command line: listed, or one put back.
#include "commandline/Console.h"
#include "engine/core/SystemServices.h"

#include <string>

namespace quorvex {

// The backups with their dates and item counts, on standard output.
int ListBackupsTo(SystemServices& system, Console& console);
// Puts the backup in folder back (the newest when empty); the exit code.
int RestoreTo(std::string folder, SystemServices& system, Console& console);

} // namespace quorvex
