// A clean on a drive that fills up half way: a small tmpfs, mounted in a
// mount namespace of the test's own (skipped where the machine gives none),
// holds the planted Windows 10 installation and a file that takes all but a
// little of the space left.
#include "offline/support/FixtureInstallation.h"
#include "offline/support/MountNamespace.h"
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
    int CleanExit = -1;
    std::string CleanErr;
    bool StatesMatch = false;
    std::string LeftOver; // a temporary file the clean left behind
    std::string RestoreErr;
};

// In a mount namespace of its own: the drive on a tmpfs, planted, filled,
// cleaned, freed and restored. nullopt where the machine gives none.
std::optional<FullDiskRun> RunOnFullDisk(const std::string& drive, const std::string& outside) {
    std::optional<std::string> text =
        InMountNamespace([&] { return mount("tmpfs", drive.c_str(), "tmpfs", 0, "size=6m") == 0; },
                         [&] {
                             {
                                 FixtureInstallation installation{drive, WindowsKind::Windows10};
                                 PlantWindows10(installation, outside);
                             }
                             const State planted = FolderState(drive);
                             if (!FillAllBut(drive, 24 * 1024))
                                 return std::string("cannot fill the drive");
                             OfflineRun clean = RunQuorvexOffline({"--clean", drive});
                             std::string leftOver;
                             for (const auto& [path, content] : FolderState(drive))
                                 if (path.ends_with(".new"))
                                     leftOver = path;
                             unlink((drive + "/filler").c_str());
                             OfflineRun restore = RunQuorvexOffline({"--restore", drive});
                             const bool match =
                                 WithoutBackup(FolderState(drive)) == WithoutBackup(planted);
                             return std::to_string(clean.ExitCode) + '\0' + clean.Err + '\0' +
                                    (match ? "1" : "0") + '\0' + leftOver + '\0' + restore.Err;
                         });
    if (!text)
        return std::nullopt;
    std::vector<std::string> fields;
    for (std::size_t start = 0, end; start <= text->size(); start = end + 1) {
        end = std::min(text->find('\0', start), text->size());
        fields.push_back(text->substr(start, end - start));
    }
    if (fields.size() != 5)
        return FullDiskRun{-1, *text, false, {}, {}};
    return FullDiskRun{std::stoi(fields[0]), fields[1], fields[2] == "1", fields[3], fields[4]};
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

    EXPECT_EQ(run->CleanExit, 3) << run->CleanErr;
    EXPECT_NE(run->CleanErr.find("could not be saved: the disk is full"), std::string::npos)
        << run->CleanErr;
    EXPECT_NE(run->CleanErr.find("the removal stopped at the first item it could not save"),
              std::string::npos)
        << run->CleanErr;
    EXPECT_EQ(run->LeftOver, "") << "a temporary file stayed";
    EXPECT_TRUE(run->StatesMatch) << "after the restore:\n" << run->RestoreErr;
}

} // namespace
} // namespace quorvex::offline::fixtures
