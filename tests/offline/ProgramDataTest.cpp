// Where the backup goes when the installation does not say where its
// machine-wide application data lies: where that version of Windows keeps it.
#include "offline/support/FixtureInstallation.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

namespace quorvex::offline::fixtures {
namespace {

TEST(ProgramData, WhereTheRegistryNamesNoneTheWindowsVersionDecides) {
    struct Case {
        WindowsKind Kind;
        std::string Backups;
    } cases[] = {
        {WindowsKind::Windows10, "C:\\ProgramData\\Quorvex\\Backup\\"},
        {WindowsKind::Vista64, "C:\\ProgramData\\Quorvex\\Backup\\"},
        {WindowsKind::Xp,
         "C:\\Documents and Settings\\All Users\\Application Data\\Quorvex\\Backup\\"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string drive = folder.Path() + "/drive";
        {
            FixtureInstallation installation(drive, c.Kind);
            HiveFiller& software = installation.Software();
            ASSERT_TRUE(software.ClearValues("Microsoft\\Windows NT\\CurrentVersion\\ProfileList"));
            ASSERT_TRUE(software.ClearValues(
                "Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"));
            installation.File("Ads/tsad.dll");
            installation.Commit();
        }
        OfflineRun clean = RunQuorvexOffline({"--clean", drive});
        EXPECT_EQ(clean.ExitCode, 1) << clean.Err;
        EXPECT_NE(clean.Out.find("Removed items are saved in " + c.Backups), std::string::npos)
            << clean.Out;
    }
}

} // namespace
} // namespace quorvex::offline::fixtures
