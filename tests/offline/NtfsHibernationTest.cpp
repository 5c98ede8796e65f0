// A hibernated Windows on real NTFS: ntfs-3g sees hiberfil.sys too and
// mounts the volume read-only by itself. The program then names the cause
// (hibernation, and what to do), not only the read-only mount, and changes
// nothing; a scan runs after its warning.
#include "offline/support/NtfsImage.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/PlantedInstallations.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quorvex::offline::fixtures {
namespace {

TEST(NtfsHibernation, AVolumeNtfs3gMountedReadOnlyIsRefusedForHibernation) {
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    NtfsImage ntfs(drive);
    if (!ntfs.Mounted())
        GTEST_SKIP() << "no NTFS image could be made and mounted with ntfs-3g here";
    {
        FixtureInstallation installation(drive, WindowsKind::Windows10);
        PlantWindows10(installation, folder.Path() + "/outside");
        installation.Commit();
    }
    std::ofstream(drive + "/hiberfil.sys", std::ios::binary) << "HIBR" << std::string(8188, '\0');
    ASSERT_TRUE(ntfs.Remount("")) << "ntfs-3g mounts a hibernated volume read-only";
    const auto before = FolderState(drive);

    for (const char* action : {"--clean", "--restore"}) {
        OfflineRun run = RunQuorvexOffline({action, drive});
        EXPECT_EQ(run.ExitCode, 2) << action;
        EXPECT_NE(run.Err.find("is hibernated or was shut down with fast startup (its "
                               "hiberfil.sys begins with \"HIBR\")"),
                  std::string::npos)
            << run.Err;
        EXPECT_EQ(run.Err.find("read-write"), std::string::npos) << run.Err;
    }
    OfflineRun scan = RunQuorvexOffline({"--scan", drive});
    EXPECT_EQ(scan.ExitCode, 1) << scan.Err;
    EXPECT_NE(scan.Err.find("warning: The Windows on " + drive + " is hibernated"),
              std::string::npos)
        << scan.Err;
    EXPECT_EQ(FolderState(drive), before);
}

} // namespace
} // namespace quorvex::offline::fixtures
