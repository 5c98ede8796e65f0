/*
 * Puts files with known names on the fake drive, runs the walk or the whole stage, and compares
 * the red lines, the findings and FoundFileList with what the catalogue should yield. A table of
 * cases varies one directory entry; the other tests cover the full set of names, the order of hits
 * and the stop question. Two orders combine: folders come as in FolderList, a sub-folder before
 * its parent, and hits inside a folder come in catalogue order, however the files were added.
 */
#include "engine/scan/BootDrive.h"
#include "unit/engine/scan/BootDriveFixture.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

using fixtures::BootDriveFixture;
using Strings = std::vector<std::string>;

// What doubles as the test's name, so two cases must differ in letters and digits, not just in
// spaces or punctuation.
struct EntryCase {
    const char* What;
    const char* Name;
    const char* ShortName;
    std::uint32_t Attributes;
    Strings Expected; // red lines, folder C:\A
};

class KnownFileEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(KnownFileEntry, IsReportedAsALookupByEachKnownNameWouldReturnIt) {
    const EntryCase& c = GetParam();
    BootDriveFixture f;
    f.sys.Files.AddFolder("C:\\A");
    f.sys.Files.AddFile(std::string("C:\\A\\") + c.Name, c.Attributes).AlternateName = c.ShortName;
    WalkBootDrive(f.ctx);
    EXPECT_EQ(f.Hits(), c.Expected);
    // FoundFileList grows per hit, not per file: the entry that answers to two rows must be in it
    // twice.
    EXPECT_EQ(f.state.FoundFileList.size(), c.Expected.size());
}

const std::uint32_t HiddenSystemReadOnly = AttrHidden | AttrSystem | AttrReadOnly | AttrArchive;

// anadscb.ocx with the short name ANADSC.OCX matches two rows, one by each name, and since both
// lines show the long name they read the same. Cd_Load.exe with CD_LOAD.EXE matches one row by
// both names and gives one line. Paths keep the spelling on disk, not the catalogue's.
INSTANTIATE_TEST_SUITE_P(
    Cases, KnownFileEntry,
    ::testing::Values(EntryCase{"lower case on disk",
                                "cd_load.exe",
                                "",
                                AttrArchive,
                                {"Cydoor file:C:\\A\\cd_load.exe"}},
                      EntryCase{"mixed case on disk",
                                "AdImAgE.DlL",
                                "",
                                AttrArchive,
                                {"AureateFile:C:\\A\\AdImAgE.DlL"}},
                      EntryCase{"hidden, system and read-only",
                                "TSAD.DLL",
                                "",
                                HiddenSystemReadOnly,
                                {"Conducent/Timesink file:C:\\A\\TSAD.DLL"}},
                      EntryCase{"a folder named like a known file",
                                "COMET.DLL",
                                "",
                                AttrDirectory,
                                {"CometCursor file:C:\\A\\COMET.DLL"}},
                      EntryCase{"found by its short name, logged by its long one",
                                "anadscb copy.ocx",
                                "ANADSCB.OCX",
                                AttrArchive,
                                {"AureateFile:C:\\A\\anadscb copy.ocx"}},
                      EntryCase{"long and short name answer to one row: once",
                                "Cd_Load.exe",
                                "CD_LOAD.EXE",
                                AttrArchive,
                                {"Cydoor file:C:\\A\\Cd_Load.exe"}},
                      EntryCase{
                          "long and short name answer to two rows: once each, catalogue order",
                          "anadscb.ocx",
                          "ANADSC.OCX",
                          AttrArchive,
                          {"AureateFile:C:\\A\\anadscb.ocx", "AureateFile:C:\\A\\anadscb.ocx"}},
                      EntryCase{"a longer name", "xtsad.dll", "", AttrArchive, {}},
                      EntryCase{"a name with more after it", "tsad.dll.bak", "", AttrArchive, {}},
                      EntryCase{"a short name of another file",
                                "simple registration.dll",
                                "SIMPLE~1.DLL",
                                AttrArchive,
                                {}}),
    [](const ::testing::TestParamInfo<EntryCase>& info) {
        // GoogleTest takes no spaces or punctuation in a parameter name, so "hidden, system and
        // read-only" becomes "hiddensystemandreadonly".
        std::string name;
        // The cast matters because isalnum is undefined for a negative char.
        for (const char* p = info.param.What; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

TEST(KnownFiles, EveryRowIsFoundWithItsFamilyAndLabel) {
    BootDriveFixture f;
    // In catalogue order. The position gives the family below: 0 to 2, 3 to 10, 11 to 16 and 17 to
    // 29. A row inserted in the middle moves the bounds 3, 11 and 17 as well as the count 30.
    const char* names[] = {
        "CD_LOAD.EXE",       "CD_CLINT.DLL",      "CD_SWF.DLL",      "COMET.DLL",
        "CSUNINST.EXE",      "CMET3260.DLL",      "NP32COMET.DLL",   "NPCOMET190.PAK",
        "MCC_INSTALL.EXE",   "MYCOMETCURSOR.EXE", "COMETPLUG.CLASS", "tsad.dll",
        "vcpdll.dll",        "tsadbot.exe",       "CtInstall.exe",   "SimpleRegistration.dll",
        "TSUninstaller.exe", "aDimage.dll",       "Amcis2.dll",      "advert.dll",
        "amcis.dll",         "tadimage.dll",      "htmdeng.exe",     "msipcsv.exe",
        "ipcclient.dll",     "anadscb.ocx",       "anadsc.ocx",      "advert203.ocx",
        "advertx.ocx",       "tfde.dll"};
    // Listed last row first, so that only the catalogue can put them in order.
    for (int i = 29; i >= 0; --i)
        f.sys.Files.AddFile(std::string("C:\\A\\") + names[i]);
    WalkBootDrive(f.ctx);

    Strings expected;
    for (int i = 0; i < 30; ++i) {
        const char* label = i < 3    ? "Cydoor file:"
                            : i < 11 ? "CometCursor file:"
                            : i < 17 ? "Conducent/Timesink file:"
                                     : "AureateFile:";
        expected.push_back(std::string(label) + "C:\\A\\" + names[i]);
    }
    EXPECT_EQ(f.Hits(), expected);
    ASSERT_EQ(f.state.FindingCount, 30);
    const std::vector<Finding> findings = f.Findings();
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(findings[i].Kind, KindFile);
        // The recorded family is not the log's label: rows 11 to 16 are logged as
        // "Conducent/Timesink file:" but recorded as "TimeSink".
        EXPECT_EQ(findings[i].Family, i < 3    ? "Cydoor"
                                      : i < 11 ? "CometCursor"
                                      : i < 17 ? "TimeSink"
                                               : "Aureate");
        EXPECT_EQ(findings[i].ItemPath, std::string("C:\\A\\") + names[i]);
        EXPECT_EQ(findings[i].RootKey, "");
        EXPECT_EQ(findings[i].ValueName, "");
        EXPECT_EQ(f.state.FoundFileList[i], findings[i].ItemPath);
    }
}

TEST(KnownFiles, FolderByFolderInListOrderAndTableOrderWithinAFolder) {
    BootDriveFixture f;
    for (const char* name : {"aDimage.dll", "tsad.dll", "COMET.DLL", "CD_LOAD.EXE"})
        f.sys.Files.AddFile(std::string("C:\\A\\") + name);
    f.sys.Files.AddFile("C:\\A\\B\\tfde.dll");
    f.sys.Files.AddFile("C:\\tsad.dll"); // the root is no folder of the list
    WalkBootDrive(f.ctx);
    // C:\A\B comes before C:\A because a folder is listed after its sub-folders. Within C:\A the
    // four hits come out in the reverse of the order they were added, which is the catalogue's.
    EXPECT_EQ(f.Hits(), (Strings{"AureateFile:C:\\A\\B\\tfde.dll", "Cydoor file:C:\\A\\CD_LOAD.EXE",
                                 "CometCursor file:C:\\A\\COMET.DLL",
                                 "Conducent/Timesink file:C:\\A\\tsad.dll",
                                 "AureateFile:C:\\A\\aDimage.dll"}));
}

// The user asks to stop while the run goes on after folder k: folder k+1 is
// still examined in full, nothing after it.
TEST(KnownFiles, AStopAfterFolderKEndsTheExaminationAfterFolderKPlusOne) {
    // Five folders with two hits each; at k = 4 the stop comes at the last folder's question, so
    // all ten files are found.
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        BootDriveFixture f;
        for (int i = 1; i <= 5; ++i) {
            f.sys.Files.AddFile("C:\\F" + std::to_string(i) + "\\tsad.dll");
            f.sys.Files.AddFile("C:\\F" + std::to_string(i) + "\\CD_LOAD.EXE");
        }
        // StopQuestions already includes the question being answered: with k = 1 the first sees 1
        // > 1 and goes on, the second sees 2 > 1 and stops, leaving 2 folders and 4 files.
        f.report.OnStopRequested = [&] { return f.report.StopQuestions > k; };
        ScanBootDrive(f.ctx);
        EXPECT_EQ(f.state.FoundFileList.size(), static_cast<std::size_t>(2 * (k + 1)));
        // tsad.dll was added first but its row comes after CD_LOAD.EXE, so finding it last shows
        // that folder k+1 was finished.
        EXPECT_EQ(f.state.FoundFileList.back(), "C:\\F" + std::to_string(k + 1) + "\\tsad.dll");
        EXPECT_EQ(f.report.StopQuestions, k + 1) << "k times on, then the stop";
        EXPECT_EQ(f.report.BarPosition, k + 1);
        EXPECT_EQ(f.state.FolderList.size(), 5u);
    }
}

TEST(KnownFiles, TheStopIsAskedOncePerFolderAndNotDuringTheWalk) {
    BootDriveFixture f;
    for (int i = 0; i < 7; ++i)
        f.sys.Files.AddFolder("C:\\F" + std::to_string(i) + "\\Sub");
    std::vector<std::size_t> foldersSeen;
    f.report.OnStopRequested = [&] {
        foldersSeen.push_back(f.state.FolderList.size());
        return false;
    };
    WalkBootDrive(f.ctx);
    // Seven folders with one sub-folder each make 14. Fourteen questions that all see 14 folders
    // mean one per folder and none while the list was still growing.
    EXPECT_EQ(foldersSeen, std::vector<std::size_t>(14, 14));
}

} // namespace
} // namespace quorvex
