// What quorvex-offline refuses to change: a drive mounted read-only, a
// hibernated Windows, and a hive Windows did not finish writing (a scan goes on after a warning; a
// clean or a restore could lose the changes still in its log files). Each
// gets its message and exit code 2, and the drive stays as it was, byte for
// byte. And where a restore cannot find what it is asked to put back.
#include "offline/support/HiveDamage.h"
#include "offline/support/MountNamespace.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/PlantedInstallations.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/mount.h>

namespace quorvex::offline::fixtures {
namespace {

// A folder tree keeps no Windows permissions: the restore says so first.
constexpr std::string_view NoPermissionsNote =
    "This drive keeps no Windows permissions: backup folders cannot be made private, and "
    "their permissions are not checked.\r\n";

struct PlantedDrive : ::testing::Test {
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    const std::string outside = folder.Path() + "/outside";
    FixtureInstallation installation{drive, WindowsKind::Windows10};

    void SetUp() override {
        FillOutside(outside);
        PlantWindows10(installation, outside);
    }
};

TEST_F(PlantedDrive, AHiveNotClosedCleanlyIsNeitherCleanedNorRestored) {
    const std::string hive = drive + "/" + installation.UserHiveFile("bob");
    MarkNotCleanlyClosed(hive);
    const auto before = FolderState(folder.Path());

    for (const char* action : {"--clean", "--restore"}) {
        OfflineRun run = RunQuorvexOffline({action, drive});
        EXPECT_EQ(run.ExitCode, 2) << action;
        EXPECT_EQ(run.Err, "quorvex-offline: The hive " + hive +
                               " was not closed cleanly (Windows was hibernated, shut down with "
                               "fast startup, or stopped): its newest changes may still be in "
                               "its log files, and changing it now could lose them. Nothing was "
                               "changed. Start that Windows, shut it down fully (hold Shift "
                               "while choosing Shut down), then try again.\r\n")
            << action;
        EXPECT_EQ(run.Out, "") << action;
        EXPECT_EQ(FolderState(folder.Path()), before) << action;
    }
}

// hiberfil.sys says the Windows will resume from its memory image: a clean
// or a restore would be undone by it, or damage the drive.
TEST_F(PlantedDrive, AHibernatedWindowsIsScannedButNeitherCleanedNorRestored) {
    for (const char* signature : {"hibr", "HIBR", "wake", "WAKE"}) {
        std::ofstream(drive + "/hiberfil.sys", std::ios::binary)
            << signature << std::string(4092, '\x01');
        const auto before = FolderState(folder.Path());
        const std::string means = "The Windows on " + drive +
                                  " is hibernated or was shut down with fast startup (its "
                                  "hiberfil.sys begins with \"" +
                                  signature +
                                  "\"): it will resume from the memory image it saved, not "
                                  "from the drive.";
        for (const char* action : {"--clean", "--restore"}) {
            OfflineRun run = RunQuorvexOffline({action, drive});
            EXPECT_EQ(run.ExitCode, 2) << action << signature;
            EXPECT_EQ(run.Err,
                      "quorvex-offline: " + means +
                          " Anything changed on the drive now would be lost then, or would "
                          "damage its file system. Nothing was changed. Start that Windows, "
                          "shut it down fully (hold Shift while choosing Shut down, or run "
                          "shutdown /s /t 0), and turn off fast startup (Power Options, "
                          "\"Choose what the power buttons do\"); then mount the drive again "
                          "and try again.\r\n")
                << action;
            EXPECT_EQ(run.Out, "") << action;
        }
        EXPECT_EQ(FolderState(folder.Path()), before) << signature;

        OfflineRun scan = RunQuorvexOffline({"--scan", drive});
        EXPECT_EQ(scan.ExitCode, 1) << signature;
        EXPECT_NE(scan.Err.find("quorvex-offline: warning: " + means +
                                " What is on the drive may be behind that system's own state. "
                                "Scanning it as it is.\r\n"),
                  std::string::npos)
            << scan.Err;
    }
}

// A hiberfil.sys that Windows cleared when it shut down fully stops nothing.
TEST_F(PlantedDrive, AClearedHibernationFileStopsNothing) {
    std::ofstream(drive + "/hiberfil.sys", std::ios::binary) << std::string(4096, '\0');
    OfflineRun clean = RunQuorvexOffline({"--clean", drive});
    EXPECT_EQ(clean.ExitCode, 1) << clean.Err;
    EXPECT_EQ(clean.Err.find("hiberfil"), std::string::npos) << clean.Err;
}

// Runs quorvex-offline in a child process that sees the drive mounted
// read-only (a mount namespace of its own); nullopt where this machine
// gives none.
std::optional<OfflineRun> RunOnReadOnlyMount(const std::string& drive,
                                             const std::vector<std::string>& args) {
    return RunQuorvexOfflineIn(
        [&] {
            return mount(drive.c_str(), drive.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                   mount(nullptr, drive.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                         nullptr) == 0;
        },
        args);
}

TEST_F(PlantedDrive, AReadOnlyMountIsScannedButNeitherCleanedNorRestored) {
    const auto before = FolderState(folder.Path());
    std::optional<OfflineRun> scan = RunOnReadOnlyMount(drive, {"--scan", drive});
    if (!scan)
        GTEST_SKIP() << "this machine gives the test no mount namespace to mount the drive "
                        "read-only in";
    EXPECT_EQ(scan->ExitCode, 1);

    for (const char* action : {"--clean", "--restore"}) {
        std::optional<OfflineRun> run = RunOnReadOnlyMount(drive, {action, drive});
        ASSERT_TRUE(run);
        EXPECT_EQ(run->ExitCode, 2) << action;
        EXPECT_EQ(run->Err, "quorvex-offline: " + drive +
                                " is mounted read-only. Nothing was changed. Mount it read-write "
                                "to clean it or to put a backup back (see quorvex-offline "
                                "--help). If the drive would not mount read-write, or ntfs-3g "
                                "mounted it read-only by itself, its Windows is hibernated, was "
                                "shut down with fast startup or was stopped: start that Windows "
                                "and shut it down fully (hold Shift while choosing Shut down, or "
                                "run shutdown /s /t 0) rather than forcing a read-write "
                                "mount.\r\n")
            << action;
        EXPECT_EQ(run->Out, "") << action;
    }
    EXPECT_EQ(FolderState(folder.Path()), before);
}

TEST_F(PlantedDrive, ARestoreNamesWhatItCannotFind) {
    struct Case {
        std::vector<std::string> Args;
        std::string Error;
    } cases[] = {
        {{"--restore", drive}, "There is no backup in C:\\ProgramData\\Quorvex\\Backup\r\n"},
        {{"--restore", "2026-12-14 01.02.03", drive},
         "No backup can be read in C:\\ProgramData\\Quorvex\\Backup\\2026-12-14 01.02.03\r\n"},
        {{"--restore", outside, drive},
         "quorvex-offline: " + outside + " is not on the drive mounted at " + drive +
             ": a backup is put back on the drive it was made on.\r\n"},
    };
    const auto before = FolderState(folder.Path());
    for (const Case& c : cases) {
        OfflineRun run = RunQuorvexOffline(c.Args);
        EXPECT_EQ(run.ExitCode, 2) << c.Args[1];
        EXPECT_EQ(run.Err, c.Error);
    }
    EXPECT_EQ(FolderState(folder.Path()), before);
}

// A backup can be named by its folder on this machine, its Windows path or
// its name alone.
TEST_F(PlantedDrive, ABackupIsFoundByEachOfItsNames) {
    const std::string root = "C:\\ProgramData\\Quorvex\\Backup\\";
    for (int form = 0; form < 3; ++form) {
        ASSERT_EQ(RunQuorvexOffline({"--clean", drive}).ExitCode, 1);
        OfflineRun list = RunQuorvexOffline({"--list-backups", drive});
        ASSERT_EQ(list.ExitCode, 0);
        // "2026-12-14 02.30.00  41 items  C:\ProgramData\Quorvex\Backup\2026-12-14 02.30.00",
        // then its items; the newest last
        const std::size_t start = list.Out.rfind("items  " + root) + 7 + root.size();
        const std::string name = list.Out.substr(start, list.Out.find("\r\n", start) - start);
        EXPECT_NE(list.Out.find(name + "  41 items  " + root + name + "\r\n"), std::string::npos)
            << list.Out;
        const std::string asked = form == 0   ? drive + "/ProgramData/Quorvex/Backup/" + name
                                  : form == 1 ? root + name
                                              : name;
        OfflineRun restore = RunQuorvexOffline({"--restore", asked, drive});
        EXPECT_EQ(restore.ExitCode, 0) << asked << "\n" << restore.Err;
        EXPECT_EQ(restore.Out, std::string(NoPermissionsNote) + "Restored from " + root + name +
                                   ": 41 of 41 items put back, 0 already in place, 0 skipped.\r\n");
    }
}

// A backup on the drive is deleted through its held folders: a link
// planted inside it is neither followed nor deleted and is named, and the
// backup, its manifest kept, is deleted once the link is gone.
TEST_F(PlantedDrive, ABackupIsDeletedWithoutFollowingALinkInside) {
    namespace fs = std::filesystem;
    ASSERT_EQ(RunQuorvexOffline({"--clean", drive}).ExitCode, 1);
    const std::string root = drive + "/ProgramData/Quorvex/Backup";
    const std::string backup = fs::begin(fs::directory_iterator(root))->path().string();
    const std::string victims = folder.Path() + "/victims";
    fs::create_directories(victims + "/folder");
    std::ofstream(victims + "/folder/kept.txt") << "kept";
    std::ofstream(victims + "/kept.txt") << "kept";
    fs::create_directory_symlink(victims + "/folder", backup + "/items/folder-link");
    fs::create_symlink(victims + "/kept.txt", backup + "/items/file-link");
    const auto before = FolderState(victims);

    OfflineRun linked = RunQuorvexOffline({"--delete-backup", backup, drive});
    EXPECT_EQ(linked.ExitCode, 3) << linked.Err;
    EXPECT_NE(linked.Err.find("items\\folder-link: "), std::string::npos) << linked.Err;
    EXPECT_NE(linked.Err.find("items\\file-link: "), std::string::npos) << linked.Err;
    EXPECT_EQ(FolderState(victims), before);
    EXPECT_TRUE(fs::exists(backup + "/manifest.txt"));
    EXPECT_FALSE(fs::exists(backup + "/registry.reg"));

    fs::remove(backup + "/items/folder-link");
    fs::remove(backup + "/items/file-link");
    OfflineRun deleted = RunQuorvexOffline({"--delete-backup", backup, drive});
    EXPECT_EQ(deleted.ExitCode, 0) << deleted.Err;
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_EQ(RunQuorvexOffline({"--restore", backup, drive}).ExitCode, 2);
}

} // namespace
} // namespace quorvex::offline::fixtures
