#include "ReviewFixture.h"

namespace quorvex {
namespace {

using fakes::FakeKey;
using Texts = std::vector<std::string>;

struct Removal : ReviewFixture {
    FakeKey* Key(RegRoot root, std::string_view path) { return sys.RegistryData.Find(root, path); }
    bool Exists(std::string_view path) { return sys.Files.Find(path) != nullptr; }
};

TEST_F(Removal, RemovesEveryKindAndLeavesWhatStandsBesideIt) {
    auto& reg = sys.RegistryData;
    reg.SetString(RegRoot::LocalMachine, "Software\\TimeSink\\Ad\\Deep\\Deeper", "x", "1");
    reg.SetString(RegRoot::LocalMachine, "Software\\TimeSink\\Other", "y", "2");
    reg.SetString(RegRoot::LocalMachine, "Software\\TimeSinkNeighbour", "z", "3");
    reg.SetString(RegRoot::CurrentUser, "Software\\Run", "Cydoor", "cd_load.exe");
    reg.SetString(RegRoot::CurrentUser, "Software\\Run", "Keep", "keep.exe");
    sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\advert.dll");
    sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\kernel32.dll");
    sys.Files.AddFile("C:\\Program Files\\Comet\\cmesys.exe");
    sys.Files.AddFile("C:\\WINDOWS\\Cydoor\\Cache\\Sub\\ad1.gif");
    sys.Files.AddFile("C:\\WINDOWS\\Cydoor\\ad2.gif", AttrReadOnly | AttrHidden);
    sys.Files.AddFile("C:\\WINDOWS\\beside.txt");
    // A bare module name must not reach the file of that name in the current folder.
    sys.Files.CurrentFolder = "C:\\WINDOWS\\SYSTEM";
    sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\cd_clint.dll");

    Add(FamilyTimeSink, KindRegistry, "HKEY_LOCAL_MACHINE", "Software\\TimeSink");
    Add(FamilyCydoor, KindRegistry, "HKEY_CURRENT_USER", "Software\\Run", "Cydoor");
    Add(FamilyAureate, KindFile, "", "C:\\WINDOWS\\SYSTEM\\advert.dll");
    Add(FamilyCometCursor, KindProcess, "", "C:\\Program Files\\Comet\\cmesys.exe");
    Add(FamilyCydoor, KindProcess, "", "cd_clint.dll");
    Add(FamilyCydoor, KindFolder, "", "C:\\WINDOWS\\Cydoor");
    page.FillResultList();

    RemoveSelected();

    EXPECT_EQ(Key(RegRoot::LocalMachine, "Software\\TimeSink"), nullptr);
    EXPECT_NE(Key(RegRoot::LocalMachine, "Software\\TimeSinkNeighbour"), nullptr);
    FakeKey* run = Key(RegRoot::CurrentUser, "Software\\Run");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->FindValue("Cydoor"), nullptr);
    EXPECT_NE(run->FindValue("Keep"), nullptr);
    EXPECT_FALSE(Exists("C:\\WINDOWS\\SYSTEM\\advert.dll"));
    EXPECT_TRUE(Exists("C:\\WINDOWS\\SYSTEM\\kernel32.dll"));
    EXPECT_FALSE(Exists("C:\\Program Files\\Comet\\cmesys.exe"));
    EXPECT_TRUE(Exists("C:\\WINDOWS\\SYSTEM\\cd_clint.dll"));
    EXPECT_FALSE(Exists("C:\\WINDOWS\\Cydoor"));
    EXPECT_TRUE(Exists("C:\\WINDOWS\\beside.txt"));
    EXPECT_TRUE(sys.ErrorMessages.empty());
    // Display order D, F, M, M, R, R: folders wait nothing, files 4 ms, a
    // registry key 8 + 10 ms, a value 8 ms; the bare module name is passed over.
    EXPECT_EQ(sys.Pauses, (std::vector<unsigned>{4, 4, 8, 10, 8}));
}

TEST_F(Removal, ProtectedFilesAreRemovedAndOnlyALockedOneIsReported) {
    const std::uint32_t protections[] = {AttrReadOnly, AttrHidden | AttrSystem,
                                         AttrReadOnly | AttrHidden | AttrSystem};
    for (std::size_t i = 0; i < std::size(protections); ++i) {
        std::string path = "C:\\WINDOWS\\SYSTEM\\tfde" + std::to_string(i) + ".dll";
        sys.Files.AddFile(path, protections[i]);
        Add(FamilyAureate, KindFile, "", path);
    }
    sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\tsad.dll", AttrReadOnly).Locked = true;
    Add(FamilyTimeSink, KindFile, "", "C:\\WINDOWS\\SYSTEM\\tsad.dll");
    page.FillResultList();
    RemoveSelected();
    for (std::size_t i = 0; i < std::size(protections); ++i)
        EXPECT_FALSE(Exists("C:\\WINDOWS\\SYSTEM\\tfde" + std::to_string(i) + ".dll")) << i;
    EXPECT_EQ(sys.ErrorMessages,
              (Texts{std::string(Warning) + "\r\nC:\\WINDOWS\\SYSTEM\\tsad.dll (TimeSink)\r\n\r\n" +
                     Reboot + AtRestart}));
}

TEST_F(Removal, MixedCaseClassesRootIsRemovedUnderTheClassesRoot) {
    sys.RegistryData.Create(RegRoot::ClassesRoot, "CLSID\\{1678F7E1}\\InprocServer32");
    sys.RegistryData.Create(RegRoot::LocalMachine, "CLSID\\{1678F7E1}");
    Add(FamilyCometCursor, KindRegistry, "HKEY_Classes_root", "CLSID\\{1678F7E1}");
    page.FillResultList();
    RemoveSelected();
    EXPECT_EQ(Key(RegRoot::ClassesRoot, "CLSID\\{1678F7E1}"), nullptr);
    EXPECT_NE(Key(RegRoot::ClassesRoot, "CLSID"), nullptr);
    EXPECT_NE(Key(RegRoot::LocalMachine, "CLSID\\{1678F7E1}"), nullptr);
}

TEST_F(Removal, MissingEntriesArePassedOverSilently) {
    Add(FamilyCydoor, KindRegistry, "HKEY_CURRENT_USER", "Software\\Gone", "Cydoor");
    Add(FamilyCydoor, KindRegistry, "HKEY_CURRENT_USER", "Software\\Gone");
    Add(FamilyAureate, KindFile, "", "C:\\gone.dll");
    Add(FamilyAureate, KindFolder, "", "C:\\Gone");
    page.FillResultList();
    RemoveSelected();
    EXPECT_TRUE(sys.ErrorMessages.empty());
    EXPECT_EQ(Key(RegRoot::CurrentUser, "Software\\Gone"), nullptr) << "nothing is created";
}

TEST_F(Removal, FilesThatResistAreReportedTogetherAndTheRestIsRemoved) {
    struct Case {
        std::vector<const char*> Locked;
        std::string Expected;
    };
    const Case cases[] = {
        {{"C:\\WINDOWS\\SYSTEM\\tsad.dll"},
         std::string(Warning) + "\r\nC:\\WINDOWS\\SYSTEM\\tsad.dll (TimeSink)\r\n\r\n" + Reboot +
             AtRestart},
        {{"C:\\WINDOWS\\SYSTEM\\tsad.dll", "C:\\WINDOWS\\cd_clint.dll"},
         std::string(Warning) +
             "\r\nC:\\WINDOWS\\SYSTEM\\tsad.dll (TimeSink)\r\nC:\\WINDOWS\\cd_clint.dll "
             "(Cydoor)\r\n\r\n" +
             Reboot + AtRestart},
    };
    for (const Case& c : cases) {
        sys.Files = fakes::FakeFileSystem();
        sys.ErrorMessages.clear();
        state.ResetSpywareTable();
        sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\tsad.dll");
        sys.Files.AddFile("C:\\WINDOWS\\cd_clint.dll");
        sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\amcis.dll");
        for (const char* path : c.Locked)
            sys.Files.Find(path)->Locked = true;
        Add(FamilyTimeSink, KindFile, "", "C:\\WINDOWS\\SYSTEM\\tsad.dll");
        Add(FamilyAureate, KindFile, "", "C:\\WINDOWS\\SYSTEM\\amcis.dll");
        Add(FamilyCydoor, KindFile, "", "C:\\WINDOWS\\cd_clint.dll");
        page.FillResultList();

        RemoveSelected();

        ASSERT_EQ(sys.ErrorMessages.size(), 1u);
        EXPECT_EQ(sys.ErrorMessages[0], c.Expected);
        EXPECT_FALSE(Exists("C:\\WINDOWS\\SYSTEM\\amcis.dll"));
    }
}

TEST_F(Removal, AModuleNamedByItsFullPathIsDeletedOrReportedLikeAFile) {
    sys.Files.AddFile("C:\\Program Files\\Cydoor\\cd_load.exe").Locked = true;
    Add(FamilyCydoor, KindProcess, "", "C:\\Program Files\\Cydoor\\cd_load.exe");
    page.FillResultList();
    RemoveSelected();
    ASSERT_EQ(sys.ErrorMessages.size(), 1u);
    EXPECT_NE(sys.ErrorMessages[0].find("\r\nC:\\Program Files\\Cydoor\\cd_load.exe (Cydoor)\r\n"),
              std::string::npos);
}

// A file row that finds no file says nothing, so only the order of the rows
// decides whether a locked file inside a cache folder is reported: the
// fake's tree delete takes it with the folder.
TEST_F(Removal, RowsGoInDisplayOrder) {
    for (bool typeDescending : {false, true}) {
        sys.Files = fakes::FakeFileSystem();
        sys.ErrorMessages.clear();
        sys.Pauses.clear();
        state.ResetSpywareTable();
        sys.Files.AddFile("C:\\WINDOWS\\Cache\\cd_htm.dll").Locked = true;
        sys.RegistryData.Create(RegRoot::CurrentUser, "Software\\Cydoor");
        Add(FamilyCydoor, KindRegistry, "HKEY_CURRENT_USER", "Software\\Cydoor");
        Add(FamilyCydoor, KindFile, "", "C:\\WINDOWS\\Cache\\cd_htm.dll");
        Add(FamilyCydoor, KindFolder, "", "C:\\WINDOWS\\Cache");
        page.SortDescending = typeDescending;
        page.FillResultList();

        RemoveSelected();

        EXPECT_EQ(sys.ErrorMessages.size(), typeDescending ? 1u : 0u);
        EXPECT_EQ(sys.Pauses, typeDescending ? (std::vector<unsigned>{8, 10, 4})
                                             : (std::vector<unsigned>{4, 8, 10}));
    }
}

TEST_F(Removal, NoRowCheckedRunsTheBarThroughAndChangesNothing) {
    state.markallbydefault = false;
    sys.Files.AddFile("C:\\a.dll");
    sys.Files.AddFolder("C:\\Cache");
    sys.RegistryData.Create(RegRoot::CurrentUser, "Software\\Cydoor");
    Add(FamilyAureate, KindFile, "", "C:\\a.dll");
    Add(FamilyAureate, KindFolder, "", "C:\\Cache");
    Add(FamilyCydoor, KindRegistry, "HKEY_CURRENT_USER", "Software\\Cydoor");
    page.FillResultList();
    RecordingPeer shown(form4, ui::Change::Visible, [this] { return form4.Visible(); });
    RecordingPeer bar(form4.GradProgress1, ui::Change::Repaint,
                      [this] { return form4.GradProgress1.Position(); });

    RemoveSelected();

    EXPECT_EQ(shown.Seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(bar.Seen, (std::vector<int>{1, 2, 2})) << "one step per row, up to the maximum";
    EXPECT_TRUE(Exists("C:\\a.dll"));
    EXPECT_TRUE(Exists("C:\\Cache"));
    EXPECT_NE(Key(RegRoot::CurrentUser, "Software\\Cydoor"), nullptr);
    EXPECT_TRUE(sys.ErrorMessages.empty());
    EXPECT_TRUE(sys.Pauses.empty());
}

TEST_F(Removal, OnlyAFolderThatIsThereStepsTheBarAgain) {
    sys.Files.AddFile("C:\\Present\\ad.gif");
    Add(FamilyAureate, KindFolder, "", "C:\\Gone");
    Add(FamilyAureate, KindFolder, "", "C:\\Present");
    for (int i = 0; i < 4; ++i)
        Add(FamilyAureate, KindFile, "", "C:\\f" + std::to_string(i));
    state.markallbydefault = true;
    page.FillResultList();
    ASSERT_EQ(page.PTListView1.Item(0).SubItems.at(1), "C:\\Gone");
    RecordingPeer bar(form4.GradProgress1, ui::Change::Repaint,
                      [this] { return form4.GradProgress1.Position(); });

    RemoveSelected();

    // Gone: its row's step only. Present: its row's step, the folder's step,
    // and a repaint once it is in the backup.
    EXPECT_EQ(bar.Seen, (std::vector<int>{1, 2, 3, 3, 4, 5, 5, 5}));
    EXPECT_FALSE(Exists("C:\\Present"));
}

TEST_F(Removal, TheProgressWindowStandsInTheMiddleOfTheMainWindowUntilTheMessageIsAnswered) {
    struct WatchingSystem : fakes::FakeSystem {
        TForm4* Window = nullptr;
        bool VisibleDuringMessage = false;
        void ShowErrorMessage(std::string_view text) override {
            VisibleDuringMessage = Window->Visible();
            FakeSystem::ShowErrorMessage(text);
        }
    } watching;
    watching.Window = &form4;
    watching.Files.AddFile("C:\\a.dll").Locked = true;
    Add(FamilyAureate, KindFile, "", "C:\\a.dll");
    page.FillResultList();
    mainWindow.FrameChangedBySystem({100, 50, 581, 279});
    form4.FrameChangedBySystem({0, 0, 286, 68});

    WindowReporter& watchingReporter = window.Reporter(state, watching);
    RemovalContext ctx{
        state, watching, watching, watching, watching, QuorvexRemovalTexts(), watchingReporter};
    quorvex::RemoveSelected(ctx, page.RemovalRows());

    EXPECT_TRUE(watching.VisibleDuringMessage);
    EXPECT_FALSE(form4.Visible());
    EXPECT_EQ(form4.Frame(), (ui::Bounds{247, 155, 286, 68}));
}

} // namespace
} // namespace quorvex
