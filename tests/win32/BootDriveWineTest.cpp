// The boot-drive stage on real folder trees, each shown as a drive of its own
// so that the stage walks it alone (run under Wine by scripts/wine-run).
#include "BootDriveWineTree.h"
#include "engine/scan/BootDrive.h"
#include "fakes/RecordingReporter.h"
#include "platform/win32/Win32SystemServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace quorvex {
namespace {

using namespace winetree;
using Strings = std::vector<std::string>;

// The system as it is, with the Windows directory on the test's drive and a
// count of the listings started.
class ScratchDriveServices : public Win32SystemServices {
  public:
    std::string WindowsDir;
    int FindFirstCalls = 0;

    std::string WindowsDirectory() override { return WindowsDir; }
    std::unique_ptr<FileFind> FindFirst(std::string_view pattern, FindData& first) override {
        ++FindFirstCalls;
        return Win32SystemServices::FindFirst(pattern, first);
    }
};

class BootDriveWineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.Made()) << scratch_.Path();
        ASSERT_TRUE(MakeFolder(root_));
    }

    void Make(std::initializer_list<std::string> folders) {
        for (const std::string& folder : folders)
            ASSERT_TRUE(MakeFolder(root_ + folder)) << folder;
    }

    // Maps the tree as a drive and runs the stage there, as the scan sequence
    // would. Returns the drive ("Q:").
    std::string RunStage() {
        MappedDrive drive(root_);
        if (drive.Drive().empty()) {
            ADD_FAILURE() << "no drive could be made for " << root_;
            return {};
        }
        system_.WindowsDir = drive.Drive() + "\\WINDOWS";
        state_.WindowsDir = system_.WindowsDirectory();
        ScanBootDrive(ctx_);
        return drive.Drive();
    }

    std::size_t FolderIndex(const std::string& path) const {
        const StringList& folders = state_.FolderList;
        return static_cast<std::size_t>(std::find(folders.begin(), folders.end(), path) -
                                        folders.begin());
    }

    const ScratchFolder scratch_{"QuorvexBootDrive"};
    const std::string root_ = scratch_ / "drive";
    ScratchDriveServices system_;
    ProgramState state_;
    fakes::RecordingReporter report_;
    ScanContext ctx_{state_, system_, system_, system_, system_, report_};
};

const Strings Heading{"<2>", "<2>Scanning bootdrive",
                      "<2>================", "<1>suspicious files found:"};

TEST_F(BootDriveWineTest, FindsEverythingFromOneListingPerFolderAndLogsOrdinaryPaths) {
    Make({"\\WINDOWS", "\\WINDOWS\\AMC", "\\WINDOWS\\SYSTEM", "\\Program Files",
          "\\Program Files\\Comet Cursor", "\\Program Files\\Comet Cursor\\Comet", "\\misc",
          "\\misc\\COMET.DLL"});
    ASSERT_TRUE(MakeFile(root_ + "\\WINDOWS\\SYSTEM\\CD_CLINT.DLL",
                         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(MakeFile(root_ + "\\Program Files\\Comet Cursor\\cometplug.class"));
    ASSERT_TRUE(MakeFile(root_ + "\\tsad.dll")); // the root is no folder of the list
    // A folder deeper than the 260 characters of a plain path.
    std::vector<std::string> deep{"\\deep"};
    for (int level = 0; level < 12; ++level)
        deep.push_back(deep.back() + "\\a folder name of some length " + std::to_string(level));
    for (const std::string& folder : deep)
        ASSERT_TRUE(MakeFolder(root_ + folder));
    ASSERT_TRUE(MakeFile(root_ + deep.back() + "\\Amcis2.dll"));

    const std::string d = RunStage();
    ASSERT_FALSE(d.empty());
    ASSERT_GT((d + deep.back()).size(), 300u);

    std::set<std::string> expectedFolders;
    for (const char* folder :
         {"\\WINDOWS", "\\WINDOWS\\AMC", "\\WINDOWS\\SYSTEM", "\\Program Files",
          "\\Program Files\\Comet Cursor", "\\Program Files\\Comet Cursor\\Comet", "\\misc",
          "\\misc\\COMET.DLL"})
        expectedFolders.insert(d + folder);
    for (const std::string& folder : deep)
        expectedFolders.insert(d + folder);
    const StringList& folders = state_.FolderList;
    EXPECT_EQ(std::set<std::string>(folders.begin(), folders.end()), expectedFolders);
    ASSERT_EQ(folders.size(), expectedFolders.size());
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string parent = folders[i].substr(0, folders[i].rfind('\\'));
        if (parent != d) {
            EXPECT_GT(FolderIndex(parent), i) << folders[i] << " comes after its parent";
        }
    }
    EXPECT_EQ(system_.FindFirstCalls, static_cast<int>(folders.size()) + 1)
        << "one listing per folder and the root, no lookups by name";

    // Known files folder by folder, in the order of the list.
    std::vector<std::pair<std::size_t, std::string>> files{
        {FolderIndex(d + "\\WINDOWS\\SYSTEM"),
         "<3>Cydoor file:" + d + "\\WINDOWS\\SYSTEM\\CD_CLINT.DLL"},
        {FolderIndex(d + "\\Program Files\\Comet Cursor"),
         "<3>CometCursor file:" + d + "\\Program Files\\Comet Cursor\\cometplug.class"},
        {FolderIndex(d + "\\misc"), "<3>CometCursor file:" + d + "\\misc\\COMET.DLL"},
        {FolderIndex(d + deep.back()), "<3>AureateFile:" + d + deep.back() + "\\Amcis2.dll"}};
    std::sort(files.begin(), files.end());
    Strings expected = Heading;
    expected.push_back("<3>Aureate cache directory found at " + d + "\\WINDOWS\\amc");
    expected.push_back("<3>CometCursor cache folder detected:" + d +
                       "\\Program Files\\Comet Cursor\\Comet");
    for (const auto& file : files)
        expected.push_back(file.second);
    EXPECT_EQ(fakes::StyledLines(report_), expected);
    EXPECT_EQ(state_.CacheFolderList, (Strings{d + "\\Program Files\\Comet Cursor\\Comet"}));
    EXPECT_EQ(state_.FoundFileList.size(), 4u);
    EXPECT_EQ(state_.FindingCount, 6);
    EXPECT_EQ(report_.BarPosition, static_cast<int>(folders.size()));
}

// A link out of the tree to a folder outside the prefix, and a link back to
// its own ancestor: neither is walked, listed or tested.
TEST_F(BootDriveWineTest, FolderLinksLeadNeitherOutOfTheTreeNorRoundALoop) {
    const ScratchFolder outside("QuorvexBootDrive-outside", UnderWine() ? "Z:\\tmp\\" : TempPath());
    ASSERT_TRUE(outside.Made()) << outside.Path();
    ASSERT_TRUE(MakeFile(outside / "tsad.dll"));
    ASSERT_TRUE(MakeFolder(outside / "COMET"));
    Make({"\\A", "\\A\\Loop"});
    if (!MakeFolderLink(root_ + "\\A\\ToOutside", outside.Path()))
        GTEST_SKIP() << "no folder link can be made here";
    ASSERT_TRUE(MakeFolderLink(root_ + "\\A\\Loop\\Back", root_ + "\\A"));
    // Through the links both are really there.
    ASSERT_NE(RawAttributes(root_ + "\\A\\ToOutside\\tsad.dll"), INVALID_FILE_ATTRIBUTES);
    ASSERT_NE(RawAttributes(root_ + "\\A\\Loop\\Back\\Loop\\Back\\ToOutside\\COMET"),
              INVALID_FILE_ATTRIBUTES);

    const std::string d = RunStage();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(state_.FolderList, (Strings{d + "\\A\\Loop", d + "\\A"}));
    EXPECT_EQ(system_.FindFirstCalls, 3);
    EXPECT_EQ(fakes::StyledLines(report_), [] {
        Strings lines = Heading;
        lines.push_back("<0>none");
        return lines;
    }());
}

} // namespace
} // namespace quorvex
