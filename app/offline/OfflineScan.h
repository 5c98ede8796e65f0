#pragma once
// The scan of a mounted installation: the three stages as quorvex.exe runs
// them, the registry stage once for the machine's part of the registry and
// once for each user profile, then the summary; and the removal after it.
#include "platform/offline/Installation.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::offline {

struct OfflineScanResult {
    std::string Report; // the log as the report holds it
    int Findings = 0;
    int ItemsLeft = 0; // of a removal: what is still on the drive
    // More findings than the table holds: those past it were logged only.
    bool TableFull = false;
    // Things the user should know about the drive, found while scanning it.
    std::vector<std::string> Warnings;
};

// With removeAll, every finding is removed after the summary, as
// quorvex.exe --clean removes them (saved in a backup on the drive first),
// and the log ends with the removal's result. What resisted is also told to
// showError, as the removal's message.
OfflineScanResult ScanInstallation(Installation& installation, bool removeAll = false,
                                   std::function<void(std::string_view)> showError = {});

// The line under a registry stage's heading that says whose part it covers.
std::string MachinePartLine();
std::string ProfilePartLine(const Profile& profile);

} // namespace quorvex::offline
