#pragma once
// Whether a file may be left to Windows to delete at its next start. That
// deletion is carried out by path at boot: a folder on the way that someone
// else turns into a link meanwhile leads it to a file of the same name in
// any folder they choose, the backup's own copy included.
#include "engine/core/SystemServices.h"

#include <string_view>

namespace quorvex {

// True when the file has a full local path and every folder from the drive
// root down to its own can be changed only by SYSTEM, the Administrators,
// TrustedInstaller or the user running the program (WayProblem).
bool NoOneElseCanAim(FileServices& files, std::string_view path);

} // namespace quorvex
