// A clean on a drive that fills up half way: a small tmpfs, mounted in a
// mount namespace of the test's own (skipped where the machine gives none),
// or a small NTFS image mounted with ntfs-3g, holds the planted Windows 10
// installation and a file that takes all but a little of the space left.
#include "offline/support/FixtureInstallation.h"
#include "offline/support/MountNamespace.h"
#include "offline/support/NtfsImage.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/PlantedInstallations.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>

namespace quorvex::offline::fixtures {
namespace {

using State = std::map<std::string, std::string>;

// The drive without the backup.
State WithoutBackup(State state) {
    std::erase_if(state, [](const auto& entry) {
        return entry.first.starts_with("ProgramData/Quorvex") || entry.first == "filler";
    });
    return state;
}

// Takes all free space but this much.
bool FillAllBut(const std::string& drive, unsigned long long leave) {
    struct statvfs status;
    if (statvfs(drive.c_str(), &status) != 0)
        return false;
    const unsigned long long free = status.f_bavail * status.f_frsize;
    const int fd = open((drive + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const bool filled =
        fd >= 0 && free > leave && posix_fallocate(fd, 0, static_cast<off_t>(free - leave)) == 0;
    if (fd >= 0)
        close(fd);
    return filled;
}

struct FullDiskRun {
    OfflineRun Clean, Restore;
    bool StatesMatch = false;
    std::string LeftOver; // a temporary file the clean left behind
};

// On the drive, which holds nothing yet: planted, filled, cleaned, freed
// and restored.
FullDiskRun CleanFullAndRestore(const std::string& drive, const std::string& outside,
                                bool& filled) {
    State planted;
    {
        FixtureInstallation installation{drive, WindowsKind::Windows10};
        PlantWindows10(installation, outside);
    }
    planted = FolderState(drive);
    FullDiskRun run;
    filled = FillAllBut(drive, 24 * 1024);
    if (!filled)
        return run;
    run.Clean = RunQuorvexOffline({"--clean", drive});
    for (const auto& [path, content] : FolderState(drive))
        if (path.ends_with(".new") || path.find(".quorvex-") != std::string::npos)
            run.LeftOver = path;
    unlink((drive + "/filler").c_str());
    run.Restore = RunQuorvexOffline({"--restore", drive});
    run.StatesMatch = WithoutBackup(FolderState(drive)) == WithoutBackup(planted);
    return run;
}

// A run's outcome as text and back, to come out of the mount namespace.
std::string Serialized(const FullDiskRun& run) {
    return std::to_string(run.Clean.ExitCode) + '\0' + run.Clean.Err + '\0' +
           (run.StatesMatch ? "1" : "0") + '\0' + run.LeftOver + '\0' + run.Restore.Err;
}

FullDiskRun Deserialized(const std::string& text) {
    std::vector<std::string> fields;
    for (std::size_t start = 0, end; start <= text.size(); start = end + 1) {
        end = std::min(text.find('\0', start), text.size());
        fields.push_back(text.substr(start, end - start));
    }
    FullDiskRun run;
    if (fields.size() != 5) {
        run.Clean.Err = text;
        return run;
    }
    run.Clean.ExitCode = std::stoi(fields[0]);
    run.Clean.Err = fields[1];
    run.StatesMatch = fields[2] == "1";
    run.LeftOver = fields[3];
    run.Restore.Err = fields[4];
    return run;
}

// In a mount namespace of its own: the drive on a small tmpfs. nullopt where
// the machine gives none.
std::optional<FullDiskRun> RunOnFullDisk(const std::string& drive, const std::string& outside) {
    std::optional<std::string> text =
        InMountNamespace([&] { return mount("tmpfs", drive.c_str(), "tmpfs", 0, "size=6m") == 0; },
                         [&] {
                             bool filled = false;
                             FullDiskRun run = CleanFullAndRestore(drive, outside, filled);
                             return filled ? Serialized(run) : std::string("cannot fill the drive");
                         });
    if (!text)
        return std::nullopt;
    return Deserialized(*text);
}

void ExpectStoppedSaidAndRestored(const FullDiskRun* run) {
    EXPECT_EQ(run->Clean.ExitCode, 3) << run->Clean.Err;
    EXPECT_NE(run->Clean.Err.find("could not be saved: the disk is full"), std::string::npos)
        << run->Clean.Err;
    EXPECT_NE(run->Clean.Err.find("the removal stopped at the first item it could not save"),
              std::string::npos)
        << run->Clean.Err;
    // A drive that is not running holds nothing a restart would free.
    EXPECT_EQ(run->Clean.Err.find("reboot"), std::string::npos) << run->Clean.Err;
    EXPECT_NE(run->Clean.Err.find("then run quorvex-offline --clean again."), std::string::npos)
        << run->Clean.Err;
    EXPECT_EQ(run->LeftOver, "") << "a temporary file stayed";
    EXPECT_TRUE(run->StatesMatch) << "after the restore:\n" << run->Restore.Err;
}

TEST(FullDisk, TheCleanStopsSaysWhyLosesNothingAndARestoreGivesEverythingBack) {
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    const std::string outside = folder.Path() + "/outside";
    std::filesystem::create_directories(drive);
    FillOutside(outside);

    std::optional<FullDiskRun> run = RunOnFullDisk(drive, outside);
    if (!run)
        GTEST_SKIP() << "this machine gives the test no mount namespace for a small tmpfs";
    ExpectStoppedSaidAndRestored(&*run);
}

// The same on a nearly full NTFS image mounted with ntfs-3g.
TEST(FullDisk, OnNtfsTheCleanStopsSaysWhyLosesNothingAndARestoreGivesEverythingBack) {
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    const std::string outside = folder.Path() + "/outside";
    NtfsImage ntfs(drive, 16);
    if (!ntfs.Mounted())
        GTEST_SKIP() << "no NTFS image could be made and mounted with ntfs-3g here";
    FillOutside(outside);
    bool filled = false;
    FullDiskRun run = CleanFullAndRestore(drive, outside, filled);
    ASSERT_TRUE(filled);
    ExpectStoppedSaidAndRestored(&run);
}

} // namespace
} // namespace quorvex::offline::fixtures
