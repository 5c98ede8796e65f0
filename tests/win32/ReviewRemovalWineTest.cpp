// Removal of a realistic set of findings under Wine: files, a cache folder
// with a sub-tree, a read-only file and a link out of the tree, registry keys
// and values in the 32-bit view. Exactly the findings go, into the backup;
// what stands beside them, and behind a link, stays.
#include "RawRegistry.h"
#include "WineFiles.h"
#include "commandline/QuorvexTexts.h"
#include "engine/core/ScanLog.h"
#include "engine/removal/Backup.h"
#include "engine/removal/Removal.h"
#include "fakes/FamilyCodes.h"
#include "fakes/ScanPageControls.h"
#include "window/main/WindowReporter.h"
#include "window/review/ResultListPage.h"
#include "window/win32/NativeForm.h"
#include "window/win32/Win32Desktop.h"

#include <gtest/gtest.h>

#include <map>

namespace quorvex {
namespace {

using namespace rawregistry;
using namespace winetree;

// The real desktop, with the text of the error message kept instead of shown.
class RecordingDesktop : public Win32Desktop {
  public:
    // Kept in order of arrival, so a test can demand that no message came, or exactly one with an
    // exact text.
    std::vector<std::string> Messages;
    void ShowErrorMessage(std::string_view text) override { Messages.emplace_back(text); }
};

// The keys planted under HKEY_LOCAL_MACHINE sit below this one key, so deleting it in both views
// is their whole cleanup. TestClass is the matching root for what is planted through
// HKEY_CLASSES_ROOT.
const std::wstring TestKey = L"Software\\QuorvexReviewTest";
const std::wstring TestClass = L"QuorvexReviewTest.Ad";

// Runs the real removal code on a scratch folder and on test keys: a test plants files and keys,
// names them as findings with Add, calls RemoveAll, then reads the outcome from
// state_.LastRemoval, desktop_.Messages, the disk and the registry. The system calls and the
// native windows are real; the scan page's controls are a fake.
class RemovalUnderWine : public ::testing::Test {
  protected:
    void SetUp() override {
        // TearDown does not run when a test process dies, so keys left by such a run are cleared
        // here before anything is planted.
        DeleteTestKeys();
        ASSERT_TRUE(root_.Made()) << root_.Path();
        state_.ResetFindings();
        // The tests tick no rows themselves, so the rows that RemovalRows gives RemoveAll have to
        // come from this default.
        state_.CheckAllByDefault = true;
        main_.SetBounds(0, 0, 575, 250);
        // The main window comes first because its handle is passed to the progress window and to
        // the desktop.
        mainWindow_ = std::make_unique<ui::win32::NativeForm>(main_);
        progressWindow_ = std::make_unique<ui::win32::NativeForm>(form4_, mainWindow_->Handle());
        desktop_.SetOwnerWindow(mainWindow_->Handle());
    }
    void TearDown() override { DeleteTestKeys(); }
    static void DeleteTestKeys() {
        // Both views, because the first test plants TimeSink in the 64-bit view too. Where both
        // flags name one view, the second pass finds nothing, and DeleteTree ignores that failure.
        for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY})
            DeleteTree(HKEY_LOCAL_MACHINE, TestKey, view);
        DeleteTree(HKEY_CLASSES_ROOT, TestClass, KEY_WOW64_32KEY);
    }

    std::string Path(const std::string& relative) const { return root_ / relative; }
    // Plants a file below the scratch folder and makes the folders on its way. The search for
    // separators starts past the root and its own separator, so for WINDOWS\SYSTEM\advert.dll it
    // makes WINDOWS, then WINDOWS\SYSTEM. What MakeFolder returns is ignored, since an earlier
    // call may have made the same folder.
    void File(const std::string& relative, DWORD attributes = FILE_ATTRIBUTE_NORMAL,
              std::string_view content = {}) {
        const std::string path = Path(relative);
        for (std::size_t slash = path.find('\\', root_.Path().size() + 1);
             slash != std::string::npos; slash = path.find('\\', slash + 1))
            MakeFolder(path.substr(0, slash));
        // A fatal failure in a helper returns from the helper alone: the test is marked failed but
        // runs on.
        ASSERT_TRUE(MakeFile(path, attributes, content)) << path;
    }
    // Files, folders and processes are given with an empty rootKey. A registry finding without a
    // value stands for the whole key, one with a value for that value alone.
    void Add(std::uint8_t family, std::uint8_t kind, std::string rootKey, std::string path,
             std::string value = {}) {
        ASSERT_TRUE(AddFinding(state_, reporter_, family, kind, rootKey, path, value));
    }
    // Takes the way of the result page: the list is filled from state_, and the rows it gives for
    // removal are handed on. One Win32SystemServices object serves all four service parameters of
    // the context, so files and registry are the real ones.
    void RemoveAll() {
        page_.FillResultList();
        RemovalContext ctx{state_,   system_, system_, system_, system_, QuorvexRemovalTexts(),
                           reporter_};
        RemoveSelected(ctx, page_.RemovalRows());
    }

    // The order of these members matters: page_ is built from sheet_ and state_, and reporter_
    // from state_, desktop_, scanPage_, form4_ and main_, so those stand above them. The two
    // native windows come last and are therefore destroyed first, while the forms they were made
    // from still exist.
    const ScratchFolder root_{"QuorvexReview"};
    Win32SystemServices system_;
    RecordingDesktop desktop_;
    ProgramState state_;
    fakes::ScanPageControls scanPage_;
    ui::Form main_{"MainForm"};
    ui::PageControl pages_{&main_, "WizardPages"};
    ui::TabSheet& sheet_ = pages_.AddPage("ResultListSheet");
    ResultListPage page_{sheet_, state_};
    ProgressForm form4_;
    WindowReporter reporter_{state_, desktop_, scanPage_.Page(), {form4_, main_}};
    std::unique_ptr<ui::win32::NativeForm> mainWindow_;
    std::unique_ptr<ui::win32::NativeForm> progressWindow_;
};

// Nearly every finding has a neighbour that a removal reaching too far would hit: a file in the
// same folder, a key beside the key, a value in the same key, the same key in the other view, and
// a folder behind a link.
TEST_F(RemovalUnderWine, ExactlyTheFindingsGoAndWhatStandsBesideThemStays) {
    File("WINDOWS\\SYSTEM\\advert.dll");
    File("WINDOWS\\SYSTEM\\tfde.dll", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    File("WINDOWS\\SYSTEM\\neighbour.dll");
    File("Program Files\\Comet\\cmesys.exe");
    File("WINDOWS\\Cydoor\\Sub\\Deeper\\ad.gif");
    File("WINDOWS\\Cydoor\\guard.dat",
         FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    File("Outside\\keep.txt");
    // Read-only, so that a removal which went through the link and cleared attributes before
    // deleting would show in the attribute check below, even if the file itself survived.
    File("Outside\\Inner\\keep too.txt", FILE_ATTRIBUTE_READONLY);
    // Comes after the files: planting ad.gif made the folder Sub that holds the link, and planting
    // keep.txt made its target.
    ASSERT_TRUE(MakeFolderLink(Path("WINDOWS\\Cydoor\\Sub\\Link"), Path("Outside")));
    // A bare module name is never looked up in the current folder.
    File("Current\\cd_clint.dll");
    // The finding added below as plain cd_clint.dll would resolve to the file just planted if it
    // were opened relative to the current folder.
    ASSERT_TRUE(SetCurrentDirectoryW(win32::Utf8ToWide(Path("Current")).c_str()));

    {
        // One call makes the whole chain down to Deeper, so the finding TimeSink has keys nested
        // below it and cannot go with a plain key delete, which refuses a key that has subkeys.
        // The braces end the life of spy and run before the removal starts.
        win32::RegKey spy = CreateKey(HKEY_LOCAL_MACHINE, TestKey + L"\\TimeSink\\Ad\\Deep\\Deeper",
                                      KEY_WOW64_32KEY);
        ASSERT_TRUE(spy);
        ASSERT_TRUE(CreateKey(HKEY_LOCAL_MACHINE, TestKey + L"\\TimeSink\\Side", KEY_WOW64_32KEY));
        ASSERT_TRUE(CreateKey(HKEY_LOCAL_MACHINE, TestKey + L"\\Neighbour", KEY_WOW64_32KEY));
        // With two views this is a separate key of the same name that must survive; with one view
        // it just opens the TimeSink key made above.
        ASSERT_TRUE(CreateKey(HKEY_LOCAL_MACHINE, TestKey + L"\\TimeSink", KEY_WOW64_64KEY));
        win32::RegKey run = CreateKey(HKEY_LOCAL_MACHINE, TestKey + L"\\Run", KEY_WOW64_32KEY);
        // Two values in one key: the finding names Cydoor, so Keep and the key Run have to stay.
        SetText(run.Get(), L"Cydoor", L"x");
        SetText(run.Get(), L"Keep", L"x");
        ASSERT_TRUE(CreateKey(HKEY_CLASSES_ROOT, TestClass + L"\\CLSID", KEY_WOW64_32KEY));
    }
    const std::string key = win32::WideToUtf8(TestKey);
    Add(FamilyAureate, KindFile, "", Path("WINDOWS\\SYSTEM\\advert.dll"));
    Add(FamilyAureate, KindFile, "", Path("WINDOWS\\SYSTEM\\tfde.dll"));
    Add(FamilyCometCursor, KindProcess, "", Path("Program Files\\Comet\\cmesys.exe"));
    // No folder is given and no such module is expected to be found, so this finding must neither
    // raise a message nor cost the file in Current.
    Add(FamilyCydoor, KindProcess, "", "cd_clint.dll");
    Add(FamilyCydoor, KindFolder, "", Path("WINDOWS\\Cydoor"));
    Add(FamilyTimeSink, KindRegistry, "HKEY_LOCAL_MACHINE", key + "\\TimeSink");
    Add(FamilyCydoor, KindRegistry, "HKEY_LOCAL_MACHINE", key + "\\Run", "Cydoor");
    // The root's name is in mixed case on purpose; the key must go all the same, together with its
    // CLSID subkey, which the finding does not name.
    Add(FamilyCometCursor, KindRegistry, "HKEY_Classes_root", win32::WideToUtf8(TestClass));

    RemoveAll();

    // The text after << is evaluated when the check fails, that is when there is a message, so
    // front() is not called on an empty list.
    EXPECT_TRUE(desktop_.Messages.empty()) << desktop_.Messages.front();
    EXPECT_FALSE(Exists(Path("WINDOWS\\SYSTEM\\advert.dll")));
    EXPECT_FALSE(Exists(Path("WINDOWS\\SYSTEM\\tfde.dll")))
        << "read-only and hidden: still removed";
    EXPECT_TRUE(Exists(Path("WINDOWS\\SYSTEM\\neighbour.dll")));
    EXPECT_FALSE(Exists(Path("Program Files\\Comet\\cmesys.exe")));
    EXPECT_TRUE(Exists(Path("Current\\cd_clint.dll")));

    EXPECT_FALSE(Exists(Path("WINDOWS\\Cydoor\\Sub\\Deeper")));
    EXPECT_FALSE(Exists(Path("WINDOWS\\Cydoor\\guard.dat")));
    EXPECT_TRUE(Exists(Path("Outside\\keep.txt")));
    EXPECT_EQ(RawAttributes(Path("Outside\\Inner\\keep too.txt")) & FILE_ATTRIBUTE_READONLY,
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY))
        << "nothing behind the link was touched";
    // The cache folder moved into the backup whole, its link still a link.
    EXPECT_FALSE(Exists(Path("WINDOWS\\Cydoor")));
    // Fatal, because the backup paths below are built on this folder. The number in items\1 is not
    // the finding's place in the list: the cache folder was added fifth.
    ASSERT_FALSE(state_.LastRemoval.BackupFolder.empty());
    const std::string backup = state_.LastRemoval.BackupFolder;
    EXPECT_TRUE(IsFolderLink(backup + "\\items\\1\\Cydoor\\Sub\\Link"));
    EXPECT_TRUE(Exists(backup + "\\items\\1\\Cydoor\\guard.dat"));

    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, TestKey + L"\\TimeSink", KEY_WOW64_32KEY));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, TestKey + L"\\Neighbour", KEY_WOW64_32KEY));
    if (HasTwoViews()) { // on 32-bit Windows it is the key that went
        EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, TestKey + L"\\TimeSink", KEY_WOW64_64KEY))
            << "the 64-bit view is not the product's";
    }
    EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, TestKey + L"\\Run", L"Cydoor", KEY_WOW64_32KEY));
    // This also proves that Run itself still stands, since ValueExists gives false for a missing
    // key as well as for a missing value.
    EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, TestKey + L"\\Run", L"Keep", KEY_WOW64_32KEY));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, TestClass, KEY_WOW64_32KEY));
    EXPECT_FALSE(form4_.Visible());
}

// A file of its name and 100,000 bytes of every value: more than one read
// of a copy takes.
std::string Content(std::string_view name) {
    std::string content(100000, '\0');
    // Since 7 is odd, i * 7 runs through all 256 byte values, zero included, so a copy cut at a
    // zero byte is noticed. The second term keeps blocks of 256 bytes from repeating: byte 0 is 0,
    // while byte 256 is 1792 + 1, which is 1 as a byte. The name in front makes the files differ
    // from one another.
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7 + i / 251);
    return std::string(name) + content;
}

TEST_F(RemovalUnderWine, FilesHeldOpenAreReportedTogetherAndTheOthersGo) {
    // Used three times: to plant the files, to check the copies in the backup, and to check that
    // the held files are unchanged.
    const std::map<std::string, std::string> planted{
        {"WINDOWS\\SYSTEM\\tsad.dll", Content("tsad")},
        {"WINDOWS\\SYSTEM\\amcis.dll", Content("amcis")},
        {"WINDOWS\\cd_clint.dll", Content("cd_clint")},
    };
    for (const auto& [relative, content] : planted)
        File(relative, FILE_ATTRIBUTE_NORMAL, content);
    // Sharing for reading but not for deletion lets the removal copy the file, while a move or a
    // delete of it is refused as long as the handle is open.
    auto holdOpen = [this](const std::string& relative) {
        return win32::FileHandle(CreateFileW(LongForm(Path(relative)).c_str(), GENERIC_READ,
                                             FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    };
    // Both handles live to the end of the test, so the checks after the removal also run while the
    // files are held.
    win32::FileHandle first = holdOpen("WINDOWS\\SYSTEM\\tsad.dll");
    win32::FileHandle second = holdOpen("WINDOWS\\cd_clint.dll");
    ASSERT_TRUE(first && second);
    Add(FamilyTimeSink, KindFile, "", Path("WINDOWS\\SYSTEM\\tsad.dll"));
    Add(FamilyAureate, KindFile, "", Path("WINDOWS\\SYSTEM\\amcis.dll"));
    Add(FamilyCydoor, KindFile, "", Path("WINDOWS\\cd_clint.dll"));

    RemoveAll();

    ASSERT_EQ(desktop_.Messages.size(), 1u);
    // The held files stand in the order they were added, each with its family, and amcis.dll,
    // added between them, is not named because it could go. Neither line gives a reason, which is
    // what the closing sentence refers to.
    EXPECT_EQ(desktop_.Messages[0],
              "Warning!The following module(s) could neither be deleted nor unloaded:\r\n\r\n" +
                  Path("WINDOWS\\SYSTEM\\tsad.dll") + " (TimeSink)\r\n" +
                  Path("WINDOWS\\cd_clint.dll") +
                  " (Cydoor)\r\n\r\nPlease reboot your system, then run Quorvex again.\r\n"
                  "The files listed without a reason are saved in the backup and will be removed "
                  "when Windows restarts.");
    EXPECT_FALSE(Exists(Path("WINDOWS\\SYSTEM\\amcis.dll")));
    EXPECT_TRUE(Exists(Path("WINDOWS\\SYSTEM\\tsad.dll")));
    const RemovalReport& report = state_.LastRemoval;
    ASSERT_EQ(report.Outcomes.size(), 3u);
    int atRestart = 0;
    // Adds 1 for an outcome that is both put off to the restart and saved in the backup, and 0
    // otherwise; the third outcome belongs to amcis.dll.
    for (const FindingOutcome& outcome : report.Outcomes)
        atRestart += outcome.Fate == RemovalFate::RemovedAtRestart && outcome.Saved;
    EXPECT_EQ(atRestart, 2);
    // The copies in the backup are whole although the files are held open,
    // and the files stay as they were until Windows restarts.
    auto manifest = ParseManifest(FileContent(report.BackupFolder + "\\manifest.txt"));
    ASSERT_TRUE(manifest);
    std::map<std::string, std::string> saved; // how, and whether whole, by origin
    for (const BackupEntry& entry : *manifest) {
        const std::string bytes = FileContent(report.BackupFolder + "\\" + entry.Stored);
        // The reference is bound to the map's own element, so what the loop appends lands in
        // saved: "copied" becomes "copied, whole". An origin that was not planted gets no suffix,
        // and the comparison below then fails.
        std::string& how = saved[entry.Origin] = entry.How;
        for (const auto& [relative, content] : planted)
            if (Path(relative) == entry.Origin)
                how += bytes == content
                           ? ", whole"
                           : ", " + std::to_string(bytes.size()) + " bytes, not the file's";
    }
    // A file nobody holds is moved into the backup, a held one is copied. Comparing the whole map
    // also catches a missing or an extra origin.
    EXPECT_EQ(saved, (std::map<std::string, std::string>{
                         {Path("WINDOWS\\SYSTEM\\tsad.dll"), "copied, whole"},
                         {Path("WINDOWS\\SYSTEM\\amcis.dll"), "moved, whole"},
                         {Path("WINDOWS\\cd_clint.dll"), "copied, whole"},
                     }));
    // Compared inside EXPECT_TRUE, so a failure prints the file's name rather than two contents of
    // 100,000 bytes.
    for (const char* held : {"WINDOWS\\SYSTEM\\tsad.dll", "WINDOWS\\cd_clint.dll"})
        EXPECT_TRUE(FileContent(Path(held)) == planted.at(held)) << held << " changed";
}

// A finding that is itself a folder link: only the link may go, never what it
// leads to. Wine cannot remove its folder links, so there it stays, reported.
TEST_F(RemovalUnderWine, AFolderFindingThatIsALinkTakesOnlyTheLink) {
    File("Elsewhere\\ad.gif");
    File("Elsewhere\\Inner\\user.doc", FILE_ATTRIBUTE_READONLY);
    // MakeFolderLink is called directly here, without File to make the folders on the way, so the
    // link's parent needs its own call.
    ASSERT_TRUE(MakeFolder(Path("WINDOWS")));
    ASSERT_TRUE(MakeFolderLink(Path("WINDOWS\\amc"), Path("Elsewhere")));
    Add(FamilyAureate, KindFolder, "", Path("WINDOWS\\amc"));

    RemoveAll();

    ASSERT_EQ(state_.LastRemoval.Outcomes.size(), 1u);
    const FindingOutcome& outcome = state_.LastRemoval.Outcomes[0];
    // Holds on both branches: whether the link goes or stays, nothing is saved for it, as the
    // backup must not take in what it leads to.
    EXPECT_FALSE(outcome.Saved);
    // Either result is right, depending on whether the system can remove the link. If it stays, it
    // must still be a link, and the reason must reach both the outcome and the message.
    if (outcome.Fate == RemovalFate::Removed) {
        EXPECT_FALSE(Exists(Path("WINDOWS\\amc")));
    } else {
        EXPECT_TRUE(IsFolderLink(Path("WINDOWS\\amc")));
        EXPECT_EQ(outcome.Reason, SurvivalReason::LinkNotRemovable);
        ASSERT_EQ(desktop_.Messages.size(), 1u);
        EXPECT_NE(desktop_.Messages[0].find(Path("WINDOWS\\amc") +
                                            " (Aureate): link that the system cannot remove"),
                  std::string::npos);
    }
    EXPECT_TRUE(Exists(Path("Elsewhere\\ad.gif")));
    EXPECT_EQ(RawAttributes(Path("Elsewhere\\Inner\\user.doc")) & FILE_ATTRIBUTE_READONLY,
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

// "x." and "y " are other folders than the links "x" and "y" beside them.
TEST_F(RemovalUnderWine, NamesEndingInADotOrASpaceAreTakenAsTheyAre) {
    File("Elsewhere\\tsad.dll");
    // Ordinary Win32 path handling drops a trailing dot or space, so t1\x. would be opened as
    // t1\x, which is the link, and the delete would hit Elsewhere\tsad.dll.
    for (const char* folder : {"t1\\x.", "t2\\y "}) {
        const std::string real = Path(folder);
        const std::string stripped = real.substr(0, real.size() - 1);
        ASSERT_TRUE(MakeFolder(real.substr(0, real.rfind('\\'))));
        ASSERT_TRUE(MakeFolder(real)) << real;
        ASSERT_TRUE(MakeFile(real + "\\tsad.dll")) << real;
        ASSERT_TRUE(MakeFolderLink(stripped, Path("Elsewhere")));
        Add(FamilyTimeSink, KindFile, "", real + "\\tsad.dll");
    }
    // In t2 the folder is a finding along with the file in it, which tests the folder's removal
    // under such a name too; in t1 the file alone is one.
    Add(FamilyTimeSink, KindFolder, "", Path("t2\\y "));

    RemoveAll();

    EXPECT_TRUE(desktop_.Messages.empty()) << desktop_.Messages.front();
    EXPECT_FALSE(Exists(Path("t1\\x.\\tsad.dll")));
    EXPECT_FALSE(Exists(Path("t2\\y ")));
    EXPECT_TRUE(Exists(Path("Elsewhere\\tsad.dll"))) << "reached through a link";
    // A removal working on the shortened names would have taken these links instead of the folders
    // beside them.
    EXPECT_TRUE(IsFolderLink(Path("t1\\x")));
    EXPECT_TRUE(IsFolderLink(Path("t2\\y")));
}

} // namespace
} // namespace quorvex
