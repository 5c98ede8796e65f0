#pragma once
// Where removals keep what they take away (the scan never walks it: the
// backup holds the very files it found), and the administrators' rules
// beside it.
#include "engine/core/SystemServices.h"

#include <string>

namespace quorvex {

// "C:\ProgramData\Quorvex\Backup"
inline std::string BackupRoot(FileLookup& files) {
    return files.CommonAppDataDirectory() + "\\Quorvex\\Backup";
}

// "C:\ProgramData\Quorvex\Rules": the catalogues every run on this machine
// adds to the built-in rules, how a fleet hands its rules out.
inline std::string RulesFolder(FileLookup& files) {
    return files.CommonAppDataDirectory() + "\\Quorvex\\Rules";
}

} // namespace quorvex
