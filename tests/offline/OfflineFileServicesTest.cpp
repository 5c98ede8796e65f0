// The file services the backup takes from a mounted drive.
#include "platform/offline/Installation.h"
#include "platform/offline/OfflineSystemServices.h"

#include "offline/support/FixtureInstallation.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace quorvex::offline {
namespace {

using fixtures::FixtureInstallation;
using fixtures::TempFolder;
using fixtures::WindowsKind;

// A copy never lands on what is there, and taking it back after a failure
// never takes that.
TEST(OfflineFileServices, ACopyLeavesAFileAlreadyThereAsItWas) {
    TempFolder folder;
    {
        FixtureInstallation fixture(folder.Path(), WindowsKind::Windows10);
        fixture.File("Windows/tsad.dll", "spyware");
        fixture.File("ProgramData/kept.dll", "the user's");
        fixture.Commit();
    }
    OpenedInstallation opened = OpenInstallation(folder.Path(), HiveAccess::ReadWrite);
    ASSERT_TRUE(opened.Found);
    OfflineSystemServices system(*opened.Found);

    EXPECT_EQ(system.CopyFileVerified("C:\\Windows\\tsad.dll", "C:\\ProgramData\\kept.dll").Text(),
              "not removed: error 17 (File exists)");
    EXPECT_EQ(fixtures::FileBytes(folder.Path() + "/ProgramData/kept.dll"), "the user's");
    EXPECT_TRUE(system.CopyFileVerified("C:\\Windows\\tsad.dll", "C:\\ProgramData\\new.dll"));
    EXPECT_EQ(fixtures::FileBytes(folder.Path() + "/ProgramData/new.dll"), "spyware");
}

// A record is added at the end of a plain file that exists, never through a
// link (to a file outside, which a host link may lead to), and no file is
// made for it.
TEST(OfflineFileServices, ARecordIsAppendedOnlyToAPlainFileThatExists) {
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    const std::string outside = folder.Path() + "/outside.txt";
    std::ofstream(outside) << "not the backup's";
    {
        FixtureInstallation fixture(drive, WindowsKind::Windows10);
        fixture.File("ProgramData/b/manifest.txt", "head\r\n");
        fixture.Link("ProgramData/b/registry.reg", outside);
        fixture.Folder("ProgramData/b/items");
        fixture.Commit();
    }
    OpenedInstallation opened = OpenInstallation(drive, HiveAccess::ReadWrite);
    ASSERT_TRUE(opened.Found);
    OfflineSystemServices system(*opened.Found);

    {
        AppendingFileResult manifest = system.OpenForAppending("C:\\ProgramData\\b\\manifest.txt");
        ASSERT_TRUE(manifest.File);
        EXPECT_TRUE(manifest.File->Append("one\r\n"));
        EXPECT_TRUE(manifest.File->Append("two\r\n"));
    }
    EXPECT_EQ(fixtures::FileBytes(drive + "/ProgramData/b/manifest.txt"), "head\r\none\r\ntwo\r\n");
    const struct {
        const char* Name;
        const char* Why;
    } refused[] = {
        {"registry.reg", "not removed: error 40 (Too many levels of symbolic links)"},
        {"items", "not removed: error 21 (Is a directory)"},
        {"missing.txt", "not removed: error 2 (No such file or directory)"},
    };
    for (const auto& file : refused)
        EXPECT_EQ(
            system.OpenForAppending(std::string("C:\\ProgramData\\b\\") + file.Name).Failure.Text(),
            file.Why);
    EXPECT_EQ(fixtures::FileBytes(outside), "not the backup's");
    EXPECT_FALSE(std::filesystem::exists(drive + "/ProgramData/b/missing.txt"));
}

// A link holds nothing to save and nothing to put back: one planted where a
// stored item should be would otherwise be moved to the item's origin, and
// lead there to whatever its maker chose.
TEST(OfflineFileServices, ALinkIsMovedNeitherIntoABackupNorOutOfIt) {
    namespace fs = std::filesystem;
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    const std::string outside = folder.Path() + "/outside.dll";
    std::ofstream(outside) << "not the backup's";
    const std::string stored = "ProgramData/Quorvex/Backup/b/items/1/tsad.dll";
    {
        FixtureInstallation fixture(drive, WindowsKind::Windows10);
        fixture.Link(stored, outside);
        fixture.Link("Windows/cd_clint.dll", outside);
        fixture.Folder("ProgramData/Quorvex/Backup/b/items/2");
        fixture.Commit();
    }
    OpenedInstallation opened = OpenInstallation(drive, HiveAccess::ReadWrite);
    ASSERT_TRUE(opened.Found);
    OfflineSystemServices system(*opened.Found);

    EXPECT_EQ(system
                  .MovePath("C:\\ProgramData\\Quorvex\\Backup\\b\\items\\1\\tsad.dll",
                            "C:\\Windows\\System32\\tsad.dll")
                  .Reason(),
              SurvivalReason::LinkNotRemovable);
    EXPECT_FALSE(fs::is_symlink(drive + "/Windows/System32/tsad.dll"));
    EXPECT_TRUE(fs::is_symlink(drive + "/" + stored));
    EXPECT_EQ(system
                  .MovePath("C:\\Windows\\cd_clint.dll",
                            "C:\\ProgramData\\Quorvex\\Backup\\b\\items\\2\\cd_clint.dll")
                  .Reason(),
              SurvivalReason::LinkNotRemovable);
    EXPECT_TRUE(fs::is_symlink(drive + "/Windows/cd_clint.dll"));
    EXPECT_TRUE(fs::is_empty(drive + "/ProgramData/Quorvex/Backup/b/items/2"));
    EXPECT_EQ(fixtures::FileBytes(outside), "not the backup's");
}

// While one removal or restore shares its held folders, a folder it moves
// or deletes is let go: the path it had reaches what stands there now,
// never the folder kept from before, for a lookup and for a folder held.
TEST(OfflineFileServices, AFolderMovedOrDeletedWhileSharedIsNoLongerReachedByItsPath) {
    namespace fs = std::filesystem;
    const struct {
        const char* Name;
        std::function<bool(OfflineSystemServices&)> Change;
    } changes[] = {
        {"moved by its path",
         [](OfflineSystemServices& system) {
             return static_cast<bool>(system.MovePath("C:\\Program Files\\Out", "C:\\Moved"));
         }},
        {"moved inside a held folder",
         [](OfflineSystemServices& system) {
             HeldFolderResult from = system.HoldFolder("C:\\Program Files");
             HeldFolderResult to = system.HoldFolder("C:\\");
             return from.Folder && to.Folder &&
                    static_cast<bool>(from.Folder->MoveTo("Out", *to.Folder, "Moved", ""));
         }},
        {"deleted with all it holds",
         [](OfflineSystemServices& system) {
             return static_cast<bool>(system.DeleteTree("C:\\Program Files\\Out"));
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.Name);
        TempFolder folder;
        {
            FixtureInstallation fixture(folder.Path(), WindowsKind::Windows10);
            fixture.File("Program Files/Out/inner/old.dll", "old");
            fixture.Commit();
        }
        OpenedInstallation opened = OpenInstallation(folder.Path(), HiveAccess::ReadWrite);
        ASSERT_TRUE(opened.Found);
        OfflineSystemServices system(*opened.Found);
        const auto sharing = system.ShareHeldFolders();
        const std::string inner = "C:\\Program Files\\Out\\inner";
        ASSERT_TRUE(system.FileExists(inner + "\\old.dll"));
        ASSERT_TRUE(system.HoldFolder(inner).Folder);

        ASSERT_TRUE(change.Change(system));
        fs::create_directories(folder.Path() + "/Program Files/Out/inner");
        std::ofstream(folder.Path() + "/Program Files/Out/inner/new.dll") << "new";

        EXPECT_FALSE(system.FileExists(inner + "\\old.dll"));
        EXPECT_TRUE(system.FileExists(inner + "\\new.dll"));
        HeldFolderResult held = system.HoldFolder(inner);
        ASSERT_TRUE(held.Folder);
        struct stat now;
        ASSERT_EQ(stat((folder.Path() + "/Program Files/Out/inner").c_str(), &now), 0);
        EXPECT_EQ(held.Folder->Way().back().Identity.Index, static_cast<std::uint64_t>(now.st_ino));
    }
}

} // namespace
} // namespace quorvex::offline
