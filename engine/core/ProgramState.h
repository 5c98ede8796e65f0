#pragma once
// The state one program run keeps: findings, the boot-drive lists, the
// directories of the scan, the Aureate user id, the stop flag and the user
// settings. The program entry owns one; tests make a fresh one per case.
#include "engine/core/Finding.h"
#include "engine/core/RemovalOutcome.h"

#include <string>
#include <vector>

namespace quorvex {

using StringList = std::vector<std::string>;

struct ProgramState {
    FindingsTable Findings;
    int FindingCount = 0;
    // Set once the table could take no more findings in this scan.
    bool FindingsTableFull = false;

    StringList CacheFolderList;
    StringList FolderList;
    StringList FoundFileList;

    std::string SystemDir;
    std::string WindowsDir;

    std::array<std::uint8_t, 64> UserIdData{};
    int UserIdSize = 0;

    bool StopRequested = false;

    // Off and empty until the settings are loaded.
    bool CheckAllByDefault = false;
    bool ReviewBeforeRemoval = false;
    bool PlayAlarmSound = false;
    std::string AlarmSoundFile;

    // What the last removal of this run did with each checked finding.
    RemovalReport LastRemoval;

    // Start of every scan: no findings, every entry an empty slot.
    void ResetFindings();
};

} // namespace quorvex
