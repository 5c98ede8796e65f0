/*
 * Runs the whole boot-drive stage and compares its log line by line: the heading, then hits in the
 * Windows directory, cache folders and known files, or "none" if nothing was found. Other tests
 * cover the lists that ScanBootDrive fills, the backup folder it passes over and a full table of
 * findings. Expected logs are built by appending the result lines to Heading.
 */
#include "engine/scan/BootDrive.h"
#include "unit/engine/scan/BootDriveFixture.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

using fixtures::BootDriveFixture;
using Strings = std::vector<std::string>;

const Strings Heading{"<2>", "<2>Scanning bootdrive",
                      "<2>================", "<1>suspicious files found:"};

Strings Concat(Strings a, const Strings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(BootDriveStage, NothingFoundEndsInNone) {
    BootDriveFixture f;
    f.sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\kernel.dll");
    ScanBootDrive(f.ctx);
    EXPECT_EQ(fakes::StyledLines(f.report), Concat(Heading, {"<0>none"}));
    EXPECT_EQ(f.report.IsBusy, false);
    EXPECT_EQ(f.report.StageCaption, "Examining files...");
}

TEST(BootDriveStage, AureateLinesThenCacheFoldersThenKnownFilesAndNoNone) {
    BootDriveFixture f;
    f.sys.Files.AddFile("C:\\A\\tsad.dll");
    f.sys.Files.AddFolder("C:\\B\\ADCACHE");
    f.sys.Files.AddFolder("C:\\WINDOWS\\amcdl");
    // Stale entries in all three lists: the stage has to empty them first, or "left over" would
    // show up in the exact comparisons below.
    f.state.FoundFileList = {"left over"};
    f.state.CacheFolderList = {"left over"};
    f.state.FolderList = {"left over"};
    ScanBootDrive(f.ctx);
    // Log order is not folder order: C:\WINDOWS\amcdl is last but one in FolderList, yet its line
    // comes first.
    EXPECT_EQ(fakes::StyledLines(f.report),
              Concat(Heading, {"<3>Aureate cache directory found at C:\\WINDOWS\\amcdl",
                               "<3>Cydoor cache folder detected:C:\\B\\ADCACHE",
                               "<3>Conducent/Timesink file:C:\\A\\tsad.dll"}));
    EXPECT_EQ(f.state.FoundFileList, (Strings{"C:\\A\\tsad.dll"}));
    EXPECT_EQ(f.state.CacheFolderList, (Strings{"C:\\B\\ADCACHE"}));
    EXPECT_EQ(f.state.FolderList,
              (Strings{"C:\\A", "C:\\B\\ADCACHE", "C:\\B", "C:\\WINDOWS\\amcdl", "C:\\WINDOWS"}));
    EXPECT_EQ(f.state.FindingCount, 3);
}

// What earlier removals saved is no finding; a folder of the same name
// elsewhere, or one level up, is walked as ever.
TEST(BootDriveStage, TheBackupOfEarlierRemovalsIsPassedOver) {
    BootDriveFixture f;
    f.sys.Files.AddFile(
        "C:\\ProgramData\\Quorvex\\Backup\\2026-12-13 19.30.05\\items\\1\\tsad.dll");
    // Spelled in other letter cases than the path above, so the backup folder must be recognised
    // without regard to case.
    f.sys.Files.AddFolder("C:\\ProgramData\\QUORVEX\\backup\\old\\ADCACHE");
    f.sys.Files.AddFile("C:\\ProgramData\\Quorvex\\advert.dll");
    f.sys.Files.AddFile("C:\\Other\\Quorvex\\Backup\\cd_clint.dll");
    ScanBootDrive(f.ctx);
    EXPECT_EQ(f.state.FoundFileList, (Strings{"C:\\ProgramData\\Quorvex\\advert.dll",
                                              "C:\\Other\\Quorvex\\Backup\\cd_clint.dll"}));
    EXPECT_TRUE(f.state.CacheFolderList.empty());
}

TEST(BootDriveStage, AnAureateDirectoryAloneIsNoNone) {
    BootDriveFixture f;
    f.sys.Files.AddFolder("C:\\WINDOWS\\amc");
    ScanBootDrive(f.ctx);
    // This hit goes into neither FoundFileList nor CacheFolderList, so empty lists alone cannot
    // decide on "none".
    EXPECT_EQ(fakes::StyledLines(f.report),
              Concat(Heading, {"<3>Aureate cache directory found at C:\\WINDOWS\\amc"}));
}

TEST(BootDriveStage, AFullTableOfFindingsStillCountsWhatTheStageFound) {
    BootDriveFixture f;
    // No room for another finding, so a stage that judged by the growth of FindingCount would log
    // "none" after the hit.
    f.state.FindingCount = MaxFindings;
    f.sys.Files.AddFile("C:\\A\\tsad.dll");
    ScanBootDrive(f.ctx);
    const Strings lines = fakes::LogTexts(f.report);
    EXPECT_EQ(lines.back(), "Conducent/Timesink file:C:\\A\\tsad.dll");
    EXPECT_EQ(f.state.FoundFileList.size(), 1u);
}

} // namespace
} // namespace quorvex
