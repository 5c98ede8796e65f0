// A clean killed part way: the program itself, run under strace, gets
// SIGKILL at its N-th write (strace -e inject=write:signal=KILL:when=N), at
// points spread over the whole clean. Whatever had left its place is in a
// backup that --list-backups lists, and --restore gives everything back:
// every file byte for byte, every hive's keys and values. Skipped where
// strace is missing or may not trace.
//
// On NTFS the same, killed at every tenth flush and every tenth rename of a
// whole clean: ntfs-3g gives every new file and folder Everyone full control
// until its descriptor is set, so nothing of a backup may get its final name
// before its private descriptor, or a kill leaves a backup the restore refuses.
#include "offline/support/DriveChanges.h"
#include "offline/support/NtfsImage.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/PlantedInstallations.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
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

const std::string FlushesAndRenames = "fsync,rename,renameat,renameat2";

// quorvex-offline with this option, killed at its point-th call of this name.
void KillAt(const std::string& option, const std::string& drive, const std::string& call,
            int point) {
    Shell("strace -f -qq -o /dev/null -e trace=" + call + " -e inject=" + call +
          ":signal=KILL:when=" + std::to_string(point) + " " QUORVEX_OFFLINE_PROGRAM " " + option +
          " '" + drive + "' >/dev/null 2>&1");
}

// How often a whole run of quorvex-offline with this option (--clean,
// --restore) makes each of these calls, by name; empty where strace cannot
// trace here.
std::map<std::string, int> CallsOfARun(const std::string& option, const std::string& drive,
                                       const std::string& calls, const std::string& trace) {
    std::map<std::string, int> counts;
    if (!Shell("strace -f -qq -e trace=" + calls + " -o '" + trace +
               "' " QUORVEX_OFFLINE_PROGRAM " " + option + " '" + drive +
               "' >/dev/null 2>&1; test -s '" + trace + "'"))
        return counts;
    std::ifstream lines(trace);
    // "PID name(arguments) = result", the PID padded with spaces.
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string pid, call;
        if (words >> pid >> call && call.find('(') != std::string::npos)
            ++counts[call.substr(0, call.find('('))];
    }
    return counts;
}

// A kill between a new folder's making and its rename leaves it empty under
// its name of its own ("Quorvex.quorvex-" and six letters or digits), which
// nothing trusts: left out.
std::map<std::string, std::string> WithoutUnnamedFolders(std::map<std::string, std::string> state) {
    static const std::regex unnamed(".*\\.quorvex-[A-Za-z0-9]{6}");
    std::erase_if(state, [](const auto& entry) {
        return entry.second == "folder" && std::regex_match(entry.first, unnamed);
    });
    return state;
}

// Every way the drive differs from the planted one, backups and hives'
// bytes aside; empty when all is back.
std::string DifferencesFromPlanted(const std::string& drive,
                                   const std::map<std::string, std::string>& planted) {
    const auto now = WithoutUnnamedFolders(FolderState(drive));
    std::string wrong;
    if (RegistryState(now) != RegistryState(planted))
        wrong += "registry not restored\n";
    auto withoutHives = [](std::map<std::string, std::string> state) {
        std::erase_if(state, [](const auto& entry) { return entry.second.starts_with("regf"); });
        return state;
    };
    return wrong +
           Changes(withoutHives(WithoutBackups(planted)), withoutHives(WithoutBackups(now)));
}

// What a killed clean left, after --list-backups and --restore: every way
// the drive differs from the planted one, empty when all is back.
std::string KilledCleanRestored(const std::string& drive,
                                const std::map<std::string, std::string>& planted) {
    const auto killed = WithoutUnnamedFolders(FolderState(drive));
    const bool changed = Changes(WithoutBackups(planted), WithoutBackups(killed)) != "" ||
                         RegistryState(killed) != RegistryState(planted);
    OfflineRun list = RunQuorvexOffline({"--list-backups", drive});
    OfflineRun restore = RunQuorvexOffline({"--restore", drive});
    std::string wrong;
    if (changed && (list.ExitCode != 0 ||
                    list.Out.find("C:\\ProgramData\\Quorvex\\Backup\\") == std::string::npos))
        wrong += "not listed (" + std::to_string(list.ExitCode) + "): " + list.Out + list.Err;
    if (changed && restore.ExitCode == 2)
        wrong += "restore refused: " + restore.Err;
    return wrong + DifferencesFromPlanted(drive, planted);
}

// The planted Windows 10 installation on a new NTFS image, unmounted for
// copying; its state in planted. Not mounted where ntfs-3g cannot be used.
std::unique_ptr<NtfsImage> PlantedNtfs(const std::string& folder,
                                       std::map<std::string, std::string>& planted) {
    auto image = std::make_unique<NtfsImage>(folder + "/planted");
    if (!image->Mounted())
        return image;
    const std::string outside = folder + "/outside";
    FillOutside(outside);
    FixtureInstallation installation(image->Root(), WindowsKind::Windows10);
    PlantWindows10(installation, outside);
    installation.Commit();
    planted = FolderState(image->Root());
    image->Unmount();
    return image;
}

TEST(KilledClean, OnNtfsKilledAtEveryTenthFlushAndRenameRestoresCompletely) {
    TempFolder folder;
    std::map<std::string, std::string> plantedState;
    const auto planted = PlantedNtfs(folder.Path(), plantedState);
    if (plantedState.empty())
        GTEST_SKIP() << "no NTFS image could be made and mounted with ntfs-3g here";

    std::map<std::string, int> counts;
    {
        NtfsImage whole(folder.Path() + "/drive", *planted);
        ASSERT_TRUE(whole.Mounted());
        counts = CallsOfARun("--clean", whole.Root(), FlushesAndRenames, folder.Path() + "/trace");
    }
    if (counts.empty())
        GTEST_SKIP() << "strace is missing or may not trace here";
    EXPECT_GT(counts["fsync"], 0);

    const auto start = std::chrono::steady_clock::now();
    int runs = 0;
    for (const auto& [call, count] : counts) {
        for (int point = 1; point <= count; point += 10) {
            NtfsImage drive(folder.Path() + "/drive", *planted);
            ASSERT_TRUE(drive.Mounted());
            KillAt("--clean", drive.Root(), call, point);
            EXPECT_EQ(KilledCleanRestored(drive.Root(), plantedState), "")
                << "killed at " << call << " " << point << " of " << count;
            ++runs;
        }
    }
    std::printf("%d killed cleans in %.1f s\n", runs,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

// A restore killed at every third flush and rename of a whole restore of a
// clean's backup: run again, it puts back everything the first did not.
TEST(KilledClean, OnNtfsAKilledRestoreRunAgainRestoresCompletely) {
    TempFolder folder;
    std::map<std::string, std::string> plantedState;
    const auto planted = PlantedNtfs(folder.Path(), plantedState);
    if (plantedState.empty())
        GTEST_SKIP() << "no NTFS image could be made and mounted with ntfs-3g here";
    NtfsImage cleaned(folder.Path() + "/cleaned", *planted);
    ASSERT_TRUE(cleaned.Mounted());
    RunQuorvexOffline({"--clean", cleaned.Root()});
    ASSERT_NE(DifferencesFromPlanted(cleaned.Root(), plantedState), "");
    cleaned.Unmount();

    std::map<std::string, int> counts;
    {
        NtfsImage whole(folder.Path() + "/drive", cleaned);
        ASSERT_TRUE(whole.Mounted());
        counts =
            CallsOfARun("--restore", whole.Root(), FlushesAndRenames, folder.Path() + "/trace");
    }
    if (counts.empty())
        GTEST_SKIP() << "strace is missing or may not trace here";
    EXPECT_GT(counts["fsync"] + counts["rename"] + counts["renameat"] + counts["renameat2"], 0);

    for (const auto& [call, count] : counts)
        for (int point = 1; point <= count; point += 3) {
            NtfsImage drive(folder.Path() + "/drive", cleaned);
            ASSERT_TRUE(drive.Mounted());
            KillAt("--restore", drive.Root(), call, point);
            OfflineRun again = RunQuorvexOffline({"--restore", drive.Root()});
            EXPECT_NE(again.ExitCode, 2)
                << "killed at " << call << " " << point << ": " << again.Err;
            EXPECT_EQ(DifferencesFromPlanted(drive.Root(), plantedState), "")
                << "killed at " << call << " " << point << " of " << count;
        }
}

} // namespace
} // namespace quorvex::offline::fixtures
