/*
 * Runs RemoveSelected over the rows of the result list and checks the order of the work, the
 * progress bar, the progress window and the error messages. Findings go into the table with Add,
 * FillResultList turns them into rows with their check marks, and the removal then takes the rows
 * as they are displayed. Recording peers note the state of a control at the moment it reports a
 * change, so they have to be attached before the removal starts.
 */
#include "fakes/FamilyCodes.h"
#include "unit/window/ReviewFixture.h"

namespace quorvex {
namespace {

using fakes::FakeKey;

struct ReviewRemoval : ReviewFixture {
    FakeKey* Key(RegRoot root, std::string_view path) { return sys.RegistryData.Find(root, path); }
    bool Exists(std::string_view path) { return sys.Files.Find(path) != nullptr; }
};

// A file row that finds no file says nothing, so only the order of the rows
// decides whether a locked file inside a cache folder is reported: the
// fake's tree delete takes it with the folder.
TEST_F(ReviewRemoval, RowsGoInDisplayOrder) {
    for (bool typeDescending : {false, true}) {
        // The first pass has removed items and left messages and pauses behind, so the second
        // starts from fresh files, logs and findings.
        sys.Files = fakes::FakeFileSystem();
        sys.ErrorMessages.clear();
        sys.Pauses.clear();
        state.ResetFindings();
        sys.Files.AddFile("C:\\WINDOWS\\Cache\\cd_htm.dll").Locked = true;
        sys.RegistryData.Create(RegRoot::CurrentUser, "Software\\Cydoor");
        Add(FamilyCydoor, KindRegistry, "HKEY_CURRENT_USER", "Software\\Cydoor");
        Add(FamilyCydoor, KindFile, "", "C:\\WINDOWS\\Cache\\cd_htm.dll");
        Add(FamilyCydoor, KindFolder, "", "C:\\WINDOWS\\Cache");
        page.Order.Descending = typeDescending;
        page.FillResultList();

        RemoveSelected();

        // Ascending order is D, F, R: the folder goes first and takes the locked file along, so no
        // message comes. Descending order is R, F, D: the file row meets the locked file and
        // reports it once.
        EXPECT_EQ(sys.ErrorMessages.size(), typeDescending ? 1u : 0u);
        // The 4 moves with the folder row, first in one order and last in the other, while 8 and
        // 10 keep their sequence.
        EXPECT_EQ(sys.Pauses, typeDescending ? (std::vector<unsigned>{8, 10, 4})
                                             : (std::vector<unsigned>{4, 8, 10}));
    }
}

TEST_F(ReviewRemoval, NoRowCheckedRunsTheBarThroughAndChangesNothing) {
    // Has to be set before FillResultList, which gives the rows their marks.
    state.CheckAllByDefault = false;
    sys.Files.AddFile("C:\\a.dll");
    sys.Files.AddFolder("C:\\Cache");
    sys.RegistryData.Create(RegRoot::CurrentUser, "Software\\Cydoor");
    Add(FamilyAureate, KindFile, "", "C:\\a.dll");
    Add(FamilyAureate, KindFolder, "", "C:\\Cache");
    Add(FamilyCydoor, KindRegistry, "HKEY_CURRENT_USER", "Software\\Cydoor");
    page.FillResultList();
    RecordingPeer shown(removalProgress, ui::Change::Visible,
                        [this] { return removalProgress.Visible(); });
    RecordingPeer bar(removalProgress.RemovalBar, ui::Change::Repaint,
                      [this] { return removalProgress.RemovalBar.Position(); });

    RemoveSelected();

    // The window is shown and hidden again even when there is nothing to remove.
    EXPECT_EQ(shown.Seen, (std::vector<bool>{true, false}));
    // Three rows give a maximum of 2, so the third step cannot move the bar and repaints it at 2.
    EXPECT_EQ(bar.Seen, (std::vector<int>{1, 2, 2})) << "one step per row, up to the maximum";
    EXPECT_TRUE(Exists("C:\\a.dll"));
    EXPECT_TRUE(Exists("C:\\Cache"));
    EXPECT_NE(Key(RegRoot::CurrentUser, "Software\\Cydoor"), nullptr);
    EXPECT_TRUE(sys.ErrorMessages.empty());
    EXPECT_TRUE(sys.Pauses.empty());
}

TEST_F(ReviewRemoval, OnlyAFolderThatIsThereStepsTheBarAgain) {
    sys.Files.AddFile("C:\\Present\\ad.gif");
    Add(FamilyAureate, KindFolder, "", "C:\\Gone");
    Add(FamilyAureate, KindFolder, "", "C:\\Present");
    for (int i = 0; i < 4; ++i)
        Add(FamilyAureate, KindFile, "", "C:\\f" + std::to_string(i));
    state.CheckAllByDefault = true;
    page.FillResultList();
    // Both folders have the letter D, so the sort by type does not tell them apart. The bar values
    // below hold only if the missing folder comes first.
    ASSERT_EQ(page.FindingList.Item(0).SubItems.at(1), "C:\\Gone");
    RecordingPeer bar(removalProgress.RemovalBar, ui::Change::Repaint,
                      [this] { return removalProgress.RemovalBar.Position(); });

    RemoveSelected();

    // Gone: its row's step only. Present: its row's step, the folder's step,
    // and a repaint once it is in the backup.
    EXPECT_EQ(bar.Seen, (std::vector<int>{1, 2, 3, 3, 4, 5, 5, 5}));
    EXPECT_FALSE(Exists("C:\\Present"));
}

TEST_F(ReviewRemoval, TheProgressWindowStandsInTheMiddleOfTheMainWindowUntilTheMessageIsAnswered) {
    // Notes whether the progress window is up at the moment the message is shown, then passes the
    // message on to the fake.
    struct WatchingSystem : fakes::FakeSystem {
        ProgressForm* Window = nullptr;
        bool VisibleDuringMessage = false;
        void ShowErrorMessage(std::string_view text) override {
            VisibleDuringMessage = Window->Visible();
            FakeSystem::ShowErrorMessage(text);
        }
    } watching;
    watching.Window = &removalProgress;
    watching.Files.AddFile("C:\\a.dll").Locked = true;
    Add(FamilyAureate, KindFile, "", "C:\\a.dll");
    page.FillResultList();
    // Both frames must be known before the removal, because the window is centred from them.
    mainWindow.FrameChangedBySystem({100, 50, 581, 279});
    removalProgress.FrameChangedBySystem({0, 0, 286, 68});

    // Reporter and context are both built on the watching system. The fixture's own RemoveSelected
    // would work on sys, which does not have this file.
    WindowReporter& watchingReporter = window.Reporter(state, watching);
    RemovalContext ctx{
        state, watching, watching, watching, watching, QuorvexRemovalTexts(), watchingReporter};
    quorvex::RemoveSelected(ctx, page.RemovalRows());

    // The flag starts as false, so this also fails if no message was shown at all.
    EXPECT_TRUE(watching.VisibleDuringMessage);
    EXPECT_FALSE(removalProgress.Visible());
    // Centred with whole numbers: 100 + (581 - 286) / 2 = 247 and 50 + (279 - 68) / 2 = 155. The
    // size stays as it was.
    EXPECT_EQ(removalProgress.Frame(), (ui::Bounds{247, 155, 286, 68}));
}

} // namespace
} // namespace quorvex
