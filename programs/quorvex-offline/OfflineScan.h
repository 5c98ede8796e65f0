#pragma once
// The scan of a mounted installation: the three stages as quorvex.exe runs
// them, the registry stage once for the machine's part of the registry and
// once for each user profile, then the summary; and the removal after it.
#include "commandline/HeadlessConsole.h"
#include "engine/core/ProgramState.h"
#include "engine/scan/ScanRules.h"
#include "platform/offline/Installation.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace quorvex::offline {

struct OfflineScanResult {
    std::string Report; // the log as the report holds it
    ProgramState State; // the findings, and what the removal did with each
    // The findings whose keys lie in a profile's hives: finding number,
    // index into the installation's profiles.
    std::map<int, std::size_t> ProfileOfFinding;
    // Things the user should know about the drive, found while scanning it.
    std::vector<std::string> Warnings;
};

// The console follows the scan as it follows quorvex.exe's: the log line by
// line, a status line, and the removal's message (every item still in
// place, with its reason) as errors. With removeAll, every finding is
// removed after the summary, as quorvex.exe --clean removes them (saved in a
// backup on the drive first), and the log ends with the removal's result.
OfflineScanResult ScanInstallation(Installation& installation, const ScanRules& rules,
                                   HeadlessConsole& console, bool removeAll = false);

// The line under a registry stage's heading that says whose part it covers.
std::string MachinePartLine();
std::string ProfilePartLine(const Profile& profile);

} // namespace quorvex::offline
