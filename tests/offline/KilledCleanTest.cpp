// A clean killed part way: the program itself, run under strace, gets
// SIGKILL at its N-th write (strace -e inject=write:signal=KILL:when=N), at
// points spread over the whole clean. Whatever had left its place is in a
// backup that --list-backups lists, and --restore gives everything back:
// every file byte for byte, every hive's keys and values. Skipped where
// strace is missing or may not trace.
#include "offline/support/DriveChanges.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/PlantedInstallations.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quorvex::offline::fixtures {
namespace {

bool Shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// The writes a whole clean makes; 0 where strace cannot trace here.
int WritesOfAClean(const std::string& drive, const std::string& trace) {
    if (!Shell("strace -f -qq -e trace=write -o '" + trace +
               "' " QUORVEX_OFFLINE_PROGRAM " --clean '" + drive + "' >/dev/null 2>&1; test -s '" +
               trace + "'"))
        return 0;
    std::ifstream lines(trace);
    int writes = 0;
    for (std::string line; std::getline(lines, line);)
        writes += line.find("write(") != std::string::npos;
    return writes;
}

struct PlantedDrive {
    TempFolder Folder;
    std::string Drive = Folder.Path() + "/drive";
    std::map<std::string, std::string> Planted;

    PlantedDrive() {
        const std::string outside = Folder.Path() + "/outside";
        FillOutside(outside);
        FixtureInstallation installation(Drive, WindowsKind::Windows10);
        PlantWindows10(installation, outside);
        installation.Commit();
        Planted = FolderState(Drive);
    }
};

TEST(KilledClean, WhateverLeftItsPlaceIsListedAndPutBack) {
    int writes = 0;
    {
        PlantedDrive whole;
        writes = WritesOfAClean(whole.Drive, whole.Folder.Path() + "/trace");
        if (writes == 0)
            GTEST_SKIP() << "strace is missing or may not trace here";
    }
    for (int point : {1, writes / 5, writes / 2, writes * 4 / 5, writes - 1}) {
        PlantedDrive drive;
        Shell("strace -f -qq -o /dev/null -e trace=write -e inject=write:signal=KILL:when=" +
              std::to_string(point) + " " QUORVEX_OFFLINE_PROGRAM " --clean '" + drive.Drive +
              "' >/dev/null 2>&1");
        const auto killed = FolderState(drive.Drive);
        const bool changed = Changes(WithoutBackups(drive.Planted), WithoutBackups(killed)) != "" ||
                             RegistryState(killed) != RegistryState(drive.Planted);
        OfflineRun list = RunQuorvexOffline({"--list-backups", drive.Drive});
        OfflineRun restore = RunQuorvexOffline({"--restore", drive.Drive});
        if (changed) {
            EXPECT_EQ(list.ExitCode, 0) << "killed at write " << point << ": " << list.Err;
            EXPECT_NE(list.Out.find("C:\\ProgramData\\Quorvex\\Backup\\"), std::string::npos)
                << "killed at write " << point << ":\n"
                << list.Out;
            EXPECT_NE(restore.ExitCode, 2) << "killed at write " << point << ": " << restore.Err;
        }
        const auto restored = FolderState(drive.Drive);
        EXPECT_EQ(RegistryState(restored), RegistryState(drive.Planted))
            << "killed at write " << point;
        auto withoutHives = [](std::map<std::string, std::string> state) {
            std::erase_if(state,
                          [](const auto& entry) { return entry.second.starts_with("regf"); });
            return state;
        };
        EXPECT_EQ(Changes(withoutHives(WithoutBackups(drive.Planted)),
                          withoutHives(WithoutBackups(restored))),
                  "")
            << "killed at write " << point;
    }
}

} // namespace
} // namespace quorvex::offline::fixtures
