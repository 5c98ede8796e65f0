// A backup named by a path on this machine is taken as written: "." and
// ".." parts are refused, not resolved (links and all) before the checks.
#include "offline/support/FixtureInstallation.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorvex::offline::fixtures {
namespace {

TEST(RestoreFolder, APathOnThisMachineWithDotPartsIsRefused) {
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    {
        FixtureInstallation installation(drive, WindowsKind::Windows10);
        installation.File("Stuff/tsad.dll", "MZ tsad");
        installation.Commit();
    }
    ASSERT_EQ(RunQuorvexOffline({"--clean", drive}).ExitCode, 1);
    const std::string root = drive + "/ProgramData/Quorvex/Backup";
    std::string name;
    for (const auto& entry : std::filesystem::directory_iterator(root))
        name = entry.path().filename().string();
    ASSERT_FALSE(name.empty());
    const auto cleaned = FolderState(drive);

    for (const std::string& asked :
         {root + "/../Backup/" + name, root + "/./" + name, root + "//" + name,
          drive + "/ProgramData/Quorvex/Backup/x/../" + name}) {
        OfflineRun run = RunQuorvexOffline({"--restore", asked, drive});
        EXPECT_EQ(run.ExitCode, 2) << asked;
        EXPECT_EQ(run.Err, "quorvex-offline: the backup " + asked +
                               " is not restored: name its folder without empty, \".\" or \"..\" "
                               "parts. Nothing was changed.\r\n");
        EXPECT_EQ(FolderState(drive), cleaned) << asked;
    }
    // As the shell completes it, with a "/" at the end.
    OfflineRun restored = RunQuorvexOffline({"--restore", root + "/" + name + "/", drive});
    EXPECT_EQ(restored.ExitCode, 0) << restored.Err;
    EXPECT_EQ(FileBytes(drive + "/Stuff/tsad.dll"), "MZ tsad");
}

} // namespace
} // namespace quorvex::offline::fixtures
