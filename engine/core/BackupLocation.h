#pragma once
// Where removals keep what they take away. The scan never walks it: the
// backup holds the very files it found.
#include "engine/core/SystemServices.h"

#include <string>

namespace quorvex {

// "C:\ProgramData\Quorvex\Backup"
inline std::string BackupRoot(FileLookup& files) {
    return files.CommonAppDataDirectory() + "\\Quorvex\\Backup";
}

} // namespace quorvex
