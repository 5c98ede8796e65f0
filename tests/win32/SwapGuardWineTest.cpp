// Another user's links and swaps against the moves, the tree delete and the
// files written for the user. Under Wine a host link to a file reads as a
// plain file (a file link can still be shown replaced rather than written
// through), one to a folder as a folder link (0x410); share modes hold
// between Wine processes only, so the swap comes from a second Win32 process
// while the program waits between its check and its change.
#include "WineFiles.h"
#include "engine/removal/Backup.h"
#include "engine/removal/Restore.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

using namespace winetree;

class SwapGuardWine : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.Made());
        ASSERT_TRUE(MakeFolder(stuff_));
        ASSERT_TRUE(MakeFolder(backup_));
    }

    // SwapFolder.exe renames folder aside and puts a fresh one in its place:
    // its exit code, 0 when the swap was made.
    DWORD SwapFromAnotherProcess(const std::string& folder) {
        const std::string exe = services_.ExecutablePath();
        const std::wstring helper =
            win32::Utf8ToWide(exe.substr(0, exe.rfind('\\')) + "\\SwapFolder.exe");
        std::wstring line = L"SwapFolder.exe \"" + LongForm(folder) + L"\" \"" +
                            LongForm(folder + ".aside") + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(helper.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &info))
            return 99;
        win32::ProcessHandle process(info.hProcess);
        win32::ProcessHandle thread(info.hThread);
        WaitForSingleObject(process.Get(), 30000);
        DWORD code = 98;
        GetExitCodeProcess(process.Get(), &code);
        return code;
    }

    // The swap is tried once, while the change waits between check and change.
    void SwapWhileHeld(const std::string& folder) {
        services_.SetPauseWhileHeld([this, folder] {
            swapResult_ = SwapFromAnotherProcess(folder);
            services_.SetPauseWhileHeld({});
        });
    }

    // A host link at link to target (a file or a folder), under Wine.
    bool MakeHostFileLink(const std::string& link, const std::string& target) {
        return StartHostCommand("Z:\\bin\\ln", "ln -s " + Quoted(HostPath(target)) + " " +
                                                   Quoted(HostPath(folder_.Path()) + "/" +
                                                          link.substr(link.rfind('\\') + 1))) &&
               WaitFor([&] { return Exists(link); });
    }

    Win32SystemServices services_;
    const ScratchFolder folder_{"QuorvexSwapGuard"};
    const std::string stuff_ = folder_ / "Stuff";
    const std::string backup_ = folder_ / "Backup";
    DWORD swapResult_ = 0xFFFF; // not tried
};

TEST_F(SwapGuardWine, AFileLinkAtTheOutputIsReplacedNotWrittenThrough) {
    if (!UnderWine())
        GTEST_SKIP() << "the link is made by the host";
    const std::string victim = folder_ / "win.ini";
    const std::string report = folder_ / "report.txt";
    ASSERT_TRUE(MakeFile(victim, FILE_ATTRIBUTE_NORMAL, "[windows]\r\n"));
    ASSERT_TRUE(MakeHostFileLink(report, victim));

    EXPECT_TRUE(services_.WriteReportFile(report, "scan log\r\n"));
    EXPECT_EQ(FileContent(victim), "[windows]\r\n");
    EXPECT_EQ(FileContent(report), "scan log\r\n");
    EXPECT_TRUE(services_.WriteBinaryFile(report, "{}"));
    EXPECT_EQ(FileContent(victim), "[windows]\r\n");
    EXPECT_EQ(FileContent(report), "{}");
}

TEST_F(SwapGuardWine, AFolderLinkOnTheWayRefusesTheWriteAndTheFolder) {
    const std::string windows = folder_ / "windows";
    const std::string linked = folder_ / "rdir";
    ASSERT_TRUE(MakeFolder(windows));
    ASSERT_NE(MakeFolderLink(linked, windows), nullptr);

    EXPECT_EQ(services_.LinkedFolderOnWay(linked + "\\x.txt"), linked);
    EXPECT_EQ(services_.LinkedFolderOnWay(linked + "\\deeper\\x.txt"), linked);
    EXPECT_EQ(services_.LinkedFolderOnWay(stuff_ + "\\x.txt"), "");
    EXPECT_EQ(services_.WriteReportFile(linked + "\\x.txt", "scan log\r\n").Text(), "not removed");
    EXPECT_EQ(services_.WriteBinaryFile(linked + "\\x.json", "{}").Text(), "not removed");
    EXPECT_EQ(services_.CreateFolder(linked + "\\made\\deeper").Text(), "not removed");
    EXPECT_FALSE(Exists(windows + "\\x.txt"));
    EXPECT_FALSE(Exists(windows + "\\x.json"));
    EXPECT_FALSE(Exists(windows + "\\made"));
}

TEST_F(SwapGuardWine, TheOutputFolderIsHeldUntilTheFileIsInPlace) {
    SwapWhileHeld(stuff_);
    EXPECT_TRUE(services_.WriteReportFile(stuff_ + "\\report.txt", "scan log\r\n"));
    EXPECT_EQ(swapResult_, 1u) << "the swap must be refused";
    EXPECT_EQ(FileContent(stuff_ + "\\report.txt"), "scan log\r\n");
    EXPECT_FALSE(Exists(stuff_ + ".aside"));
}

TEST_F(SwapGuardWine, TheRemovalsMoveHoldsTheFolderItWasCheckedIn) {
    ASSERT_TRUE(MakeFile(stuff_ + "\\tsad.dll", FILE_ATTRIBUTE_NORMAL, "spyware"));
    SwapWhileHeld(stuff_);
    EXPECT_TRUE(services_.MovePath(stuff_ + "\\tsad.dll", backup_ + "\\tsad.dll"));
    EXPECT_EQ(swapResult_, 1u) << "the swap must be refused";
    EXPECT_EQ(FileContent(backup_ + "\\tsad.dll"), "spyware");
    EXPECT_FALSE(Exists(stuff_ + "\\tsad.dll"));
}

// Two items of one folder moved with the folders held shared, as one
// removal moves them: between the items another process tries to swap the
// folder, which is still held, so the second item goes from the folder
// checked for the first; once the sharing ends, nothing is held.
TEST_F(SwapGuardWine, FoldersHeldSharedStayHeldBetweenItems) {
    ASSERT_TRUE(MakeFile(stuff_ + "\\one.dll", FILE_ATTRIBUTE_NORMAL, "first"));
    ASSERT_TRUE(MakeFile(stuff_ + "\\two.dll", FILE_ATTRIBUTE_NORMAL, "second"));
    {
        const auto sharing = services_.ShareHeldFolders();
        EXPECT_TRUE(services_.MovePath(stuff_ + "\\one.dll", backup_ + "\\one.dll"));
        EXPECT_EQ(SwapFromAnotherProcess(stuff_), 1u) << "the swap must be refused";
        EXPECT_TRUE(services_.MovePath(stuff_ + "\\two.dll", backup_ + "\\two.dll"));
    }
    EXPECT_EQ(FileContent(backup_ + "\\two.dll"), "second");
    EXPECT_FALSE(Exists(stuff_ + ".aside"));
    EXPECT_EQ(SwapFromAnotherProcess(stuff_), 0u) << "let go with the sharing";
}

// A folder held shared for a file moved out of it, then moved as an item
// itself (its tree with it): the folders are let go for it, and it moves.
TEST_F(SwapGuardWine, AFolderHeldSharedStillMovesAsAnItem) {
    const std::string cache = stuff_ + "\\cache";
    ASSERT_TRUE(MakeFolder(cache));
    ASSERT_TRUE(MakeFolder(cache + "\\sub"));
    ASSERT_TRUE(MakeFile(cache + "\\sub\\ad.gif", FILE_ATTRIBUTE_NORMAL, "ad"));
    ASSERT_TRUE(MakeFile(cache + "\\index.dat"));
    const auto sharing = services_.ShareHeldFolders();
    EXPECT_TRUE(services_.MovePath(cache + "\\sub\\ad.gif", backup_ + "\\ad.gif"));
    EXPECT_TRUE(services_.MovePath(cache, backup_ + "\\cache"));
    EXPECT_TRUE(Exists(backup_ + "\\cache\\index.dat"));
    EXPECT_FALSE(Exists(cache));
}

TEST_F(SwapGuardWine, TheRestoresMoveLandsInTheFolderItChecked) {
    ASSERT_TRUE(MakeFile(backup_ + "\\tsad.dll", FILE_ATTRIBUTE_NORMAL, "spyware"));
    SwapWhileHeld(stuff_);
    EXPECT_TRUE(services_.MovePath(backup_ + "\\tsad.dll", stuff_ + "\\tsad.dll"));
    EXPECT_EQ(swapResult_, 1u) << "the swap must be refused";
    EXPECT_EQ(FileContent(stuff_ + "\\tsad.dll"), "spyware");
    EXPECT_FALSE(Exists(stuff_ + ".aside"));
}

TEST_F(SwapGuardWine, AStoredItemThatIsALinkIsNeverMovedBack) {
    const std::string outside = folder_ / "outside";
    ASSERT_TRUE(MakeFolder(outside));
    ASSERT_TRUE(MakeFile(outside + "\\kept.txt"));
    ASSERT_NE(MakeFolderLink(backup_ + "\\cache", outside), nullptr);
    EXPECT_EQ(services_.MovePath(backup_ + "\\cache", stuff_ + "\\cache").Reason(),
              SurvivalReason::LinkNotRemovable);
    EXPECT_FALSE(Exists(stuff_ + "\\cache"));
    EXPECT_TRUE(Exists(outside + "\\kept.txt"));
}

// What a run cut short would have left beside the output, planted as a link
// by another user: never opened, never deleted through (under Wine that
// deleted what the link led to).
TEST_F(SwapGuardWine, ALinkWhereANewFileWasOnceMadeIsNeverFollowed) {
    if (!UnderWine())
        GTEST_SKIP() << "the link is made by the host";
    const std::string victim = folder_ / "win.ini";
    const std::string report = folder_ / "report.txt";
    ASSERT_TRUE(MakeFile(victim, FILE_ATTRIBUTE_NORMAL, "[windows]\r\n"));
    ASSERT_TRUE(MakeHostFileLink(report + ".new", victim));

    EXPECT_TRUE(services_.WriteReportFile(report, "scan log\r\n"));
    EXPECT_EQ(FileContent(victim), "[windows]\r\n");
    EXPECT_EQ(FileContent(report), "scan log\r\n");
}

// A cache folder or a file the scan found, made a link before the removal:
// only the link may go, never what it leads to.
TEST_F(SwapGuardWine, AFindingMadeALinkIsRemovedAsALinkOrLeft) {
    const std::string victims = folder_ / "victims";
    ASSERT_TRUE(MakeFolder(victims));
    ASSERT_TRUE(MakeFolder(victims + "\\empty"));
    ASSERT_NE(MakeFolderLink(stuff_ + "\\cache", victims + "\\empty"), nullptr);
    const ChangeResult folder = services_.RemoveDirectory(stuff_ + "\\cache");
    EXPECT_TRUE(Exists(victims + "\\empty"));
    // Measured, Wine 8: deleting a host link deletes what it leads to, and
    // one to a file reads as a plain file (no link to see), so under Wine
    // only a folder link can be shown left alone.
    if (UnderWine()) {
        EXPECT_EQ(folder.Reason(), SurvivalReason::LinkNotRemovable);
    }
}

// A kept backup swapped for another from a second process the moment it is
// held: the swap is refused, and what goes back is what was checked.
TEST_F(SwapGuardWine, TheRestoreHoldsTheBackupItChecked) {
    const std::string kept = folder_ / "Kept";
    const std::string backup = kept + "\\B";
    const std::string origin = stuff_ + "\\tsad.dll";
    ASSERT_TRUE(MakeFolder(kept));
    ASSERT_TRUE(MakeFolder(backup));
    ASSERT_TRUE(MakeFolder(backup + "\\items"));
    ASSERT_TRUE(MakeFolder(backup + "\\items\\1"));
    ASSERT_TRUE(MakeFile(backup + "\\items\\1\\tsad.dll", FILE_ATTRIBUTE_NORMAL, "spyware"));
    ASSERT_TRUE(services_.WriteBinaryFile(
        backup + "\\manifest.txt",
        FormatManifest("x", {{"file", "moved", "items\\1\\tsad.dll", origin, {}, {}}})));
    ASSERT_TRUE(
        services_.WriteBinaryFile(backup + "\\registry.reg", EncodeRegFile(FormatRegFile({}))));

    SwapWhileHeld(backup);
    RestoreResult restored = RestoreBackup(services_, services_, services_, backup);
    EXPECT_EQ(swapResult_, 1u) << "the swap must be refused";
    EXPECT_EQ(restored.Refusal, "");
    EXPECT_EQ(restored.Restored(), 1);
    EXPECT_EQ(FileContent(origin), "spyware");
    EXPECT_FALSE(Exists(backup + ".aside"));
}

// The folder deleted and the folder above it, each swapped in turn.
TEST_F(SwapGuardWine, TheTreeDeleteHoldsEveryFolderOnTheWay) {
    for (const std::string& swapped : {stuff_ + "\\cache", stuff_}) {
        SCOPED_TRACE(swapped);
        const std::string cache = stuff_ + "\\cache";
        ASSERT_TRUE(MakeFolder(cache));
        ASSERT_TRUE(MakeFolder(cache + "\\sub"));
        ASSERT_TRUE(MakeFile(cache + "\\sub\\ad.gif"));
        ASSERT_TRUE(MakeFile(cache + "\\index.dat"));
        SwapWhileHeld(swapped);
        EXPECT_TRUE(services_.DeleteTree(cache));
        EXPECT_EQ(swapResult_, 1u) << "the swap must be refused";
        EXPECT_FALSE(Exists(cache));
        EXPECT_FALSE(Exists(swapped + ".aside"));
        EXPECT_TRUE(Exists(stuff_));
    }
}

} // namespace
} // namespace quorvex
