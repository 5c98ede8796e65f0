// More findings than the table's 512: the rest are logged only and stay on
// the drive, so a clean says so and exits 3 (a scan, which removes nothing,
// exits 1); the next clean removes them.
#include "offline/support/FixtureInstallation.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorvex::offline::fixtures {
namespace {

TEST(ManyFindings, ACleanPastTheTableSaysTheRestStayedAndTheNextRemovesThem) {
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    {
        FixtureInstallation installation(drive, WindowsKind::Windows10);
        for (int i = 0; i < 520; ++i)
            installation.File("Many/" + std::to_string(i) + "/tsad.dll");
        installation.Commit();
    }
    // A scan removes nothing: findings past the table are found, not left behind.
    EXPECT_EQ(RunQuorvexOffline({"--scan", drive}).ExitCode, 1);
    OfflineRun first = RunQuorvexOffline({"--clean", drive});
    EXPECT_EQ(first.ExitCode, 3) << first.Err;
    EXPECT_NE(first.Out.find("The list of findings was full: the findings after the first 512 "
                             "were not removed. Another run will remove them.\r\n"),
              std::string::npos)
        << first.Out;
    int left = 0;
    for (const auto& entry : std::filesystem::directory_iterator(drive + "/Many"))
        left += std::filesystem::exists(entry.path() / "tsad.dll");
    EXPECT_EQ(left, 8);

    OfflineRun second = RunQuorvexOffline({"--clean", drive});
    EXPECT_EQ(second.ExitCode, 1) << second.Err;
    EXPECT_EQ(RunQuorvexOffline({"--scan", drive}).ExitCode, 0);
}

} // namespace
} // namespace quorvex::offline::fixtures
