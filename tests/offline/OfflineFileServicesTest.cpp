// The file services the backup takes from a mounted drive.
#include "platform/offline/Installation.h"
#include "platform/offline/OfflineSystemServices.h"

#include "offline/support/FixtureInstallation.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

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

    EXPECT_FALSE(system.CopyFileVerified("C:\\Windows\\tsad.dll", "C:\\ProgramData\\kept.dll"));
    EXPECT_EQ(fixtures::FileBytes(folder.Path() + "/ProgramData/kept.dll"), "the user's");
    EXPECT_TRUE(system.CopyFileVerified("C:\\Windows\\tsad.dll", "C:\\ProgramData\\new.dll"));
    EXPECT_EQ(fixtures::FileBytes(folder.Path() + "/ProgramData/new.dll"), "spyware");
}

} // namespace
} // namespace quorvex::offline
