#pragma once
// The backups from a command line: listed, or one put back.
#include "commandline/Console.h"
#include "engine/core/SystemServices.h"

#include <string>
#include <vector>

namespace quorvex {

// The backups with their dates and item counts, on standard output.
int ListBackupsTo(SystemServices& system, Console& console);
// Puts the backup in folder back (the newest when empty), only the items
// named when any are; the exit code.
int RestoreTo(std::string folder, const std::vector<std::string>& only, SystemServices& system,
              Console& console);

} // namespace quorvex
