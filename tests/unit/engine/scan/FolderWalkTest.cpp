#include "engine/scan/FolderWalk.h"
#include "engine/scan/BootDrive.h"
#include "unit/engine/scan/BootDriveFixture.h"

#include <gtest/gtest.h>
#include <pthread.h>

namespace quorvex {
namespace {

using fixtures::BootDriveFixture;
using Strings = std::vector<std::string>;

TEST(FolderWalk, DepthFirstEachFolderAfterItsSubFoldersInListingOrder) {
    BootDriveFixture f;
    f.sys.Files.AddFolder("C:\\Z\\Y");
    f.sys.Files.AddFile("C:\\Z\\file.txt");
    f.sys.Files.AddFolder("C:\\Z\\B");
    f.sys.Files.AddFile("C:\\root.txt");
    f.sys.Files.AddFolder("C:\\A\\Deep\\Deeper");
    f.sys.Files.AddFolder("C:\\A\\Deep\\B");
    WalkBootDrive(f.ctx);
    EXPECT_EQ(f.state.FolderList, (Strings{"C:\\Z\\Y", "C:\\Z\\B", "C:\\Z", "C:\\A\\Deep\\Deeper",
                                           "C:\\A\\Deep\\B", "C:\\A\\Deep", "C:\\A"}));
}

TEST(FolderWalk, StartsFromTheDriveOfTheWindowsDirectoryAndTakesAPathWithABackslash) {
    BootDriveFixture f;
    f.sys.WindowsDir = "D:\\WINNT";
    f.sys.Files.AddFolder("C:\\OnC");
    f.sys.Files.AddFolder("D:\\WINNT\\SYSTEM32");
    WalkBootDrive(f.ctx);
    EXPECT_EQ(f.state.FolderList, (Strings{"D:\\WINNT\\SYSTEM32", "D:\\WINNT"}));

    f.state.FolderList.clear();
    WalkFolderTree(f.ctx, "D:\\WINNT\\");
    EXPECT_EQ(f.state.FolderList, (Strings{"D:\\WINNT\\SYSTEM32"}));
}

TEST(FolderWalk, FolderLinksAreNeitherWalkedNorListedNorTested) {
    BootDriveFixture f;
    f.sys.Files.AddFolder("C:\\Docs", AttrReparsePoint);
    f.sys.Files.AddFile("C:\\Docs\\tsad.dll");
    f.sys.Files.AddFolder("C:\\Docs\\COMET");
    f.sys.Files.AddFolder("C:\\A\\Comet", AttrReparsePoint);
    f.sys.Files.AddFolder("C:\\A\\Real");
    ScanBootDrive(f.ctx);
    EXPECT_EQ(f.state.FolderList, (Strings{"C:\\A\\Real", "C:\\A"}));
    EXPECT_TRUE(f.state.CacheFolderList.empty());
    EXPECT_TRUE(f.state.FoundFileList.empty());
    EXPECT_EQ(f.sys.Files.FindFirstCalls, 3) << "root, A and Real only";
}

TEST(FolderWalk, AFolderThatCannotBeListedIsStillEnteredAndTestedButContributesNothing) {
    BootDriveFixture f;
    f.sys.Files.AddFolder("C:\\A\\Comet").Unlistable = true;
    f.sys.Files.AddFolder("C:\\A\\Comet\\Inner");
    f.sys.Files.AddFile("C:\\A\\Comet\\Inner\\tsad.dll");
    f.sys.Files.AddFolder("C:\\A\\After");
    ScanBootDrive(f.ctx);
    EXPECT_EQ(f.state.FolderList, (Strings{"C:\\A\\Comet", "C:\\A\\After", "C:\\A"}));
    EXPECT_EQ(f.Hits(), (Strings{"CometCursor cache folder detected:C:\\A\\Comet"}));
}

TEST(FolderWalk, AnUnlistableDriveLeavesEverythingEmpty) {
    BootDriveFixture f;
    f.sys.Files.AddFolder("C:\\A");
    f.sys.Files.Find("C:")->Unlistable = true;
    ScanBootDrive(f.ctx);
    EXPECT_TRUE(f.state.FolderList.empty());
    EXPECT_EQ(f.report.BarMax, 0);
    EXPECT_EQ(fakes::LogTexts(f.report).back(), "none");
}

TEST(FolderWalk, ListsEachFolderOnceAndLooksNoNameUp) {
    BootDriveFixture f;
    for (const char* folder : {"C:\\A", "C:\\A\\B", "C:\\A\\C", "C:\\D"}) {
        f.sys.Files.AddFolder(folder);
        f.sys.Files.AddFile(std::string(folder) + "\\tsad.dll");
        f.sys.Files.AddFile(std::string(folder) + "\\other.txt");
    }
    ScanBootDrive(f.ctx);
    EXPECT_EQ(f.state.FoundFileList.size(), 4u);
    EXPECT_EQ(f.sys.Files.FindFirstCalls, 5) << "the root and four folders";
}

// What the walk tells of its progress, after each maximum, position or step:
// maximum, position, stage caption and the number of folders listed so far.
using ProgressEvent = std::tuple<int, int, std::string, std::size_t>;

void RecordProgress(BootDriveFixture& f, std::vector<ProgressEvent>& events) {
    f.report.OnProgress = [&] {
        events.emplace_back(f.report.BarMax, f.report.BarPosition, f.report.StageCaption,
                            f.state.FolderList.size());
    };
}

// The bar steps once per listing, after that listing's first entry and its
// sub-tree, and reads "Scanning bootdrive..." until the examination starts.
TEST(FolderWalk, ProgressStepsAfterEachListingsFirstEntryThenOncePerFolderExamined) {
    BootDriveFixture f;
    f.sys.Files.AddFolder("C:\\A\\B");
    f.sys.Files.AddFile("C:\\file.txt");
    f.sys.Files.AddFile("C:\\A\\B\\file.txt");
    std::vector<ProgressEvent> seen;
    RecordProgress(f, seen);
    ScanBootDrive(f.ctx);

    const std::string walking = "Scanning bootdrive...", examining = "Examining files...";
    EXPECT_EQ(seen, (std::vector<ProgressEvent>{
                        {40, 0, walking, 0},     // maximum for the walk
                        {40, 1, walking, 0},     // A, at its "."
                        {40, 2, walking, 0},     // B, at its "."
                        {40, 3, walking, 2},     // root, once A's sub-tree is done
                        {2, 3, walking, 2},      // maximum: the folders (a bar pulls down to it)
                        {2, 0, walking, 2},      // back to 0
                        {2, 1, examining, 2},    // first folder examined
                        {2, 2, examining, 2}})); // second
}

// Every listing steps, also past the walk's maximum of 40 (where the bar
// stays full); then the folders are counted from 0.
TEST(FolderWalk, ProgressStepsPastTheFortiethListingAndThenCountsTheFolders) {
    BootDriveFixture f;
    for (int i = 0; i < 50; ++i)
        f.sys.Files.AddFolder("C:\\F" + std::to_string(i));
    std::vector<ProgressEvent> seen;
    RecordProgress(f, seen);
    WalkBootDrive(f.ctx);

    std::vector<std::pair<int, int>> expected{{40, 0}}; // the maximum for the walk
    for (int p = 1; p <= 51; ++p)
        expected.emplace_back(40, p); // 51 listings: the root and 50 folders
    expected.emplace_back(50, 51);    // maximum 50
    expected.emplace_back(50, 0);
    for (int p = 1; p <= 50; ++p)
        expected.emplace_back(50, p);
    std::vector<std::pair<int, int>> told;
    for (const ProgressEvent& e : seen)
        told.emplace_back(std::get<0>(e), std::get<1>(e));
    EXPECT_EQ(told, expected);
    EXPECT_EQ(f.report.BarMax, 50);
}

// Drive C: as one chain of folders C:\d\d...\d, with tsad.dll and a folder
// TimeSink (which cannot be listed) at the bottom. Each listing is made from
// the pattern's end alone, so the depth costs the test no time.
class DeepChain : public fakes::FakeSystem {
  public:
    explicit DeepChain(int depth) : depth_(depth) {}
    std::unique_ptr<FileFind> FindFirst(std::string_view pattern, FindData& first) override {
        ++Listings;
        std::vector<FindData> entries;
        if (pattern == "C:\\*.*") {
            entries = {{"d", "", AttrDirectory}};
        } else if (pattern.ends_with("\\d\\*.*")) {
            entries = {{".", "", AttrDirectory}, {"..", "", AttrDirectory}};
            if (++level_ < depth_)
                entries.push_back({"d", "", AttrDirectory});
            else
                entries.insert(entries.end(),
                               {{"tsad.dll", "", AttrArchive}, {"TimeSink", "", AttrDirectory}});
        } else {
            return nullptr;
        }
        first = entries.front();
        return std::make_unique<Entries>(std::move(entries));
    }
    int Listings = 0;

  private:
    struct Entries : FileFind {
        explicit Entries(std::vector<FindData> e) : entries(std::move(e)) {}
        bool Next(FindData& data) override {
            if (next == entries.size())
                return false;
            data = entries[next++];
            return true;
        }
        std::vector<FindData> entries;
        std::size_t next = 1;
    };
    int depth_;
    int level_ = 0;
};

// On a thread with a small stack: a walk that recursed once per level would
// overflow it long before the bottom.
void* WalkOnSmallStack(void* context) {
    WalkBootDrive(*static_cast<ScanContext*>(context));
    return nullptr;
}

TEST(FolderWalk, TenThousandLevelsDeepNeedNoCallStack) {
    constexpr int depth = 10000;
    BootDriveFixture f;
    DeepChain chain(depth);
    ScanContext ctx{f.state, chain, chain, chain, chain, f.report};

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, WalkOnSmallStack, &ctx), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);

    std::string bottom = "C:";
    for (int level = 0; level < depth; ++level)
        bottom += "\\d";
    EXPECT_EQ(chain.Listings, depth + 2) << "the root, every level and the TimeSink attempt";
    ASSERT_EQ(f.state.FolderList.size(), static_cast<std::size_t>(depth + 1));
    EXPECT_EQ(f.state.FolderList.front(), bottom + "\\TimeSink");
    EXPECT_EQ(f.state.FolderList[1], bottom);
    EXPECT_EQ(f.state.FolderList.back(), "C:\\d");
    EXPECT_EQ(f.Hits(),
              (Strings{"Conducent/Timesink cache folder detected:" + bottom + "\\TimeSink",
                       "Conducent/Timesink file:" + bottom + "\\tsad.dll"}));
}

} // namespace
} // namespace quorvex
