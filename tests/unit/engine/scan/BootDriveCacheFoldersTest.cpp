/*
 * Checks how folders that belong to known families are found and reported, on a made-up file
 * system that the fixture holds. Each test adds folders or files, runs the boot drive walk or the
 * separate check of the Windows folder, and then compares the red lines, the findings and the list
 * of cache folders kept in the scan state. The two routes differ: the walk matches a folder by
 * name at any depth and lists it, while the Windows check looks for the Aureate directories and
 * leaves the list alone.
 */
#include "engine/scan/BootDrive.h"
#include "unit/engine/scan/BootDriveFixture.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

using fixtures::BootDriveFixture;
using Strings = std::vector<std::string>;

// One path and what the walk should say about it. An empty Expected means that nothing may be
// reported, and Family is then not looked at.
struct CacheCase {
    const char* Path; // a folder, or a file when IsFile
    bool IsFile;
    Strings Expected;   // red lines
    const char* Family; // of the finding, when there is one
};

class CacheFolder : public ::testing::TestWithParam<CacheCase> {};

TEST_P(CacheFolder, IsReportedByItsNameAloneWhereverItIs) {
    const CacheCase& c = GetParam();
    BootDriveFixture f;
    if (c.IsFile)
        f.sys.Files.AddFile(c.Path);
    else
        f.sys.Files.AddFolder(c.Path);
    WalkBootDrive(f.ctx);
    EXPECT_EQ(f.Hits(), c.Expected);
    // Each red line here stands for one folder, so the list must grow by the same number.
    EXPECT_EQ(f.state.CacheFolderList.size(), c.Expected.size());
    for (const Finding& finding : f.Findings()) {
        EXPECT_EQ(finding.Kind, KindFolder);
        EXPECT_EQ(finding.Family, c.Family) << c.Path;
    }
}

// The name must match as a whole, in any case: comet and COMET are found, COMET2 and Comet Cursor
// are not. A file called ADCACHE is passed over, and so are amc and amcdl, which the walk doesn't
// look for. Paths are reported as spelled on the disk.
INSTANTIATE_TEST_SUITE_P(
    Cases, CacheFolder,
    ::testing::Values(
        CacheCase{"C:\\X\\comet",
                  false,
                  {"CometCursor cache folder detected:C:\\X\\comet"},
                  "CometCursor"},
        CacheCase{"C:\\X\\Y\\Z\\Comet",
                  false,
                  {"CometCursor cache folder detected:C:\\X\\Y\\Z\\Comet"},
                  "CometCursor"},
        CacheCase{
            "C:\\COMET", false, {"CometCursor cache folder detected:C:\\COMET"}, "CometCursor"},
        CacheCase{"C:\\ADCACHE", false, {"Cydoor cache folder detected:C:\\ADCACHE"}, "Cydoor"},
        CacheCase{"C:\\X\\TimeSink",
                  false,
                  {"Conducent/Timesink cache folder detected:C:\\X\\TimeSink"},
                  "TimeSink"},
        CacheCase{"C:\\X\\AdGateway",
                  false,
                  {"Conducent/Timesink cache folder detected:C:\\X\\AdGateway"},
                  "TimeSink"},
        CacheCase{"C:\\X\\COMET2", false, {}, ""}, CacheCase{"C:\\X\\Comet Cursor", false, {}, ""},
        CacheCase{"C:\\X\\ADCACHE", true, {}, ""}, CacheCase{"C:\\X\\amc", false, {}, ""},
        CacheCase{"C:\\amcdl", false, {}, ""}));

TEST(CacheFolders, ANestedCacheFolderComesBeforeItsParentAndStaysWalked) {
    BootDriveFixture f;
    f.sys.Files.AddFolder("C:\\X\\TimeSink\\Comet");
    f.sys.Files.AddFile("C:\\X\\TimeSink\\Comet\\COMET.DLL");
    WalkBootDrive(f.ctx);
    // The inner folder comes first although the walk meets its parent before it. COMET.DLL is
    // still reported, so being listed doesn't keep a folder's files from being looked at.
    EXPECT_EQ(f.state.CacheFolderList, (Strings{"C:\\X\\TimeSink\\Comet", "C:\\X\\TimeSink"}));
    EXPECT_EQ(f.Hits(), (Strings{"CometCursor cache folder detected:C:\\X\\TimeSink\\Comet",
                                 "Conducent/Timesink cache folder detected:C:\\X\\TimeSink",
                                 "CometCursor file:C:\\X\\TimeSink\\Comet\\COMET.DLL"}));
    const std::vector<Finding> findings = f.Findings();
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[0].Family, "CometCursor");
    EXPECT_EQ(findings[1].Family, "TimeSink");
    EXPECT_EQ(findings[1].ItemPath, "C:\\X\\TimeSink");
    // A folder has no place in the registry, so these two fields stay empty.
    EXPECT_EQ(findings[1].RootKey, "");
    EXPECT_EQ(findings[1].ValueName, "");
}

TEST(CacheFolders, AureateDirectoriesAreSpelledFromTheTableAndKeptOutOfTheList) {
    BootDriveFixture f;
    f.sys.Files.AddFolder("C:\\WINDOWS\\AMC");
    f.sys.Files.AddFolder("C:\\WINDOWS\\amcdl");
    // The result is the number of directories found. The disk has AMC, but the line and the
    // finding say amc, the spelling of the rule and not of the disk.
    EXPECT_EQ(CheckWindowsFolders(f.ctx), 2);
    EXPECT_EQ(f.Hits(), (Strings{"Aureate cache directory found at C:\\WINDOWS\\amc",
                                 "Aureate cache directory found at C:\\WINDOWS\\amcdl"}));
    const std::vector<Finding> findings = f.Findings();
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].Kind, KindFolder);
    EXPECT_EQ(findings[0].Family, "Aureate");
    EXPECT_EQ(findings[0].ItemPath, "C:\\WINDOWS\\amc");
    EXPECT_TRUE(f.state.CacheFolderList.empty());
}

TEST(CacheFolders, AFileNamedLikeAnAureateDirectoryIsNone) {
    BootDriveFixture f;
    f.sys.Files.AddFile("C:\\WINDOWS\\amc");
    f.sys.Files.AddFolder("C:\\WINDOWS\\amcdl");
    // The file amc doesn't count, and it doesn't stop the check from going on to amcdl.
    EXPECT_EQ(CheckWindowsFolders(f.ctx), 1);
    EXPECT_EQ(f.Hits(), (Strings{"Aureate cache directory found at C:\\WINDOWS\\amcdl"}));
}

} // namespace
} // namespace quorvex
