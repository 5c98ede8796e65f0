// The real window under Wine walks through its pages by its own buttons;
// the settings survive a restart; a removal is put back from the window.
// With QUORVEX_SCREENSHOTS set to a folder, every page is photographed there
// (scripts/screenshots).
#include "RawRegistry.h"
#include "WindowCapture.h"
#include "WineFiles.h"
#include "engine/core/SecurityDescriptor.h"
#include "engine/removal/BackupTrust.h"
#include "platform/win32/Win32SystemServices.h"
#include "programs/quorvex/Application.h"
#include "window/main/MainForm.h"
#include "window/win32/NativeForm.h"
#include "window/win32/Win32Desktop.h"

#include "KeyPress.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <commctrl.h>

#include <cstdlib>
#include <thread>

namespace quorvex {
namespace {

using testing::ChildWithText;
using testing::PressKey;
using testing::PumpMessages;
using testing::VisibleChildWithText;

// Does nothing unless the variable names a folder, so ordinary runs skip both the pause and the
// file. A picture that can't be saved is an EXPECT failure: the test records it and goes on.
void Photograph(HWND window, const char* page) {
    const char* folder = std::getenv("QUORVEX_SCREENSHOTS");
    if (!folder)
        return;
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessages();
    Sleep(300);
    PumpMessages();
    EXPECT_TRUE(testing::SaveWindowBitmap(window, std::string(folder) + "\\" + page + ".bmp"));
}

// Clicks the visible control with this text, as a user would.
void Press(HWND window, const wchar_t* text) {
    // Pages hidden at the moment can hold a control with the same text ("Continue" and "Close "
    // occur on several pages), so the search walks on past hidden matches. FindWindowExW looks at
    // direct children of the window and compares the whole text, which is why callers write "Close
    // " with its trailing blank.
    HWND control = nullptr;
    for (HWND c = FindWindowExW(window, nullptr, nullptr, text); c;
         c = FindWindowExW(window, c, nullptr, text))
        if (IsWindowVisible(c))
            control = c;
    // A fatal assertion in a helper returns from the helper, not from the test. The caller carries
    // on after a missing control, so tests check the page reached after a press.
    ASSERT_NE(control, nullptr) << "no visible control";
    wchar_t cls[32] = {};
    GetClassNameW(control, cls, 32);
    // Real buttons get BM_CLICK. Other controls, such as the "here" link on the start page, get a
    // left press and release just inside their top left corner. Both are sent, not posted, so the
    // handler has run when this returns; if it opens a modal box, Press stays in here until
    // something else closes that box.
    if (lstrcmpiW(cls, L"Button") == 0) {
        SendMessageW(control, BM_CLICK, 0, 0);
    } else {
        SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }
    PumpMessages();
}

// While photographing, the backups are made at fixed moments, a minute
// apart, so that the pages naming a backup come out the same on every run.
struct PhotographedSystem : Win32SystemServices {
    // The counter is static, so it runs on across all Program objects of the process: the first
    // call gives 09:30, the next 09:31, even when a test starts the program a second time. Without
    // the variable the real clock is used and the counter stays put.
    LocalTime CurrentLocalTime() override {
        static int backupsMade = 0;
        if (!std::getenv("QUORVEX_SCREENSHOTS"))
            return Win32SystemServices::CurrentLocalTime();
        return LocalTime{2026, 12, 14, 9, 30 + backupsMade++, 0};
    }
};

// The order of the members matters. The form is built from state, system and desktop, the main
// window from the form, and the three further windows need the main window's handle. Destruction
// runs the other way round, so the windows go before the form and the form before what it works
// on.
struct Program {
    PhotographedSystem system;
    Win32Desktop desktop;
    ProgramState state;
    MainForm form{state, system, desktop};
    ui::win32::NativeForm window{form};
    ui::win32::NativeForm legend{form.Legend, window.Handle()};
    ui::win32::NativeForm progress{form.RemovalProgress, window.Handle()};
    ui::win32::NativeForm putBackResult{form.PutBackResult, window.Handle()};
    Program() {
        // The main window's handle exists once the members are built, so the desktop gets it here,
        // before the form is shown. The pump after Show lets the start page settle before a test
        // looks at it.
        desktop.SetOwnerWindow(window.Handle());
        desktop.SetApplicationTitle(ApplicationTitle);
        form.Show();
        PumpMessages();
    }
    int Page() const { return form.WizardPages.ActivePageIndex(); }
};

// The message boxes a press shows, one after the other, answered in turn
// with the given commands from a second thread; their texts.
std::vector<std::wstring> AnswerBoxes(std::vector<int> commands,
                                      const std::function<void()>& press) {
    // Filled by the second thread and read after the join, so it needs no lock. The press stays on
    // the calling thread, which owns the windows and is held in the box's modal loop until the box
    // is answered. The commands must cover each box the press shows: nobody answers an extra one,
    // and the press would not return.
    std::vector<std::wstring> texts;
    std::thread answering([&] {
        for (int command : commands) {
            // If no box comes within 30 seconds the thread gives up, and the list of texts stays
            // shorter than the commands. Callers compare its size to notice this.
            HWND box = testing::WaitForOwnDialog(nullptr, 30000);
            if (!box)
                return;
            texts.push_back(testing::MessageBoxText(box));
            PostMessageW(box, WM_COMMAND, command, 0);
            // Waits up to 10 seconds (200 times 50 ms) for the answered box to go. Without this
            // the next round could find the same box again and record it twice.
            for (int i = 0; i < 200 && IsWindow(box); ++i)
                Sleep(50);
        }
    });
    press();
    answering.join();
    return texts;
}

// What the put back's result window showed: its totals, then its rows
// ("item | what happened | why").
struct PutBackShown {
    std::vector<std::wstring> Boxes;
    // Entry 0 holds the totals and the rows follow from 1, so a put back of 3 items gives 4
    // entries.
    std::vector<std::wstring> Result;
    // Screen coordinates, as GetWindowRect gives them; all zero if the result window never came.
    RECT Window{}, List{}, Button{};
};

// Reads one cell of a list view, cut at 1023 characters. The message carries a pointer, so the
// list must belong to this process. PutBackWith calls this from its second thread, which works
// because the list's own thread is handling messages meanwhile.
std::wstring Cell(HWND list, int row, int column) {
    wchar_t text[1024] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 1024;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

// The boxes a put back shows, answered in turn, then its result window,
// read, photographed and closed with Escape, from a second thread.
PutBackShown PutBackWith(std::vector<int> commands, const std::function<void()>& press) {
    // Works like AnswerBoxes, with the result window as a last step. The second thread fills this
    // object and the caller reads it after the join.
    PutBackShown shown;
    std::thread answering([&] {
        for (int command : commands) {
            HWND box = testing::WaitForOwnDialog(nullptr, 30000);
            if (!box)
                return;
            shown.Boxes.push_back(testing::MessageBoxText(box));
            PostMessageW(box, WM_COMMAND, command, 0);
            for (int i = 0; i < 200 && IsWindow(box); ++i)
                Sleep(50);
        }
        // Polls for up to 30 seconds (600 times 50 ms). Program creates the result window hidden
        // at the start, so finding it by title is not enough; being visible is what tells that the
        // put back has finished and shown it.
        HWND result = nullptr;
        for (int i = 0; i < 600 && !result; ++i, Sleep(50))
            if (HWND w = FindWindowW(L"QuorvexForm", L"Quorvex: put back"); w && IsWindowVisible(w))
                result = w;
        if (!result)
            return;
        Sleep(300);
        HWND list = FindWindowExW(result, nullptr, WC_LISTVIEWW, nullptr);
        HWND close = VisibleChildWithText(result, L"Close ");
        GetWindowRect(result, &shown.Window);
        GetWindowRect(list, &shown.List);
        GetWindowRect(close, &shown.Button);
        // The totals are found by how their text begins. They are added before the rows, which
        // keeps them at entry 0.
        for (HWND c = FindWindowExW(result, nullptr, nullptr, nullptr); c;
             c = FindWindowExW(result, c, nullptr, nullptr))
            if (std::wstring text = testing::TextOf(c); text.rfind(L"Restored from ", 0) == 0)
                shown.Result.push_back(std::move(text));
        const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < rows; ++row)
            shown.Result.push_back(Cell(list, row, 0) + L" | " + Cell(list, row, 1) + L" | " +
                                   Cell(list, row, 2));
        Photograph(result, "put-back-result");
        // The window's close button has the focus; Escape closes it, as a key.
        PostMessageW(close, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    // Runs the put back on the thread that owns the windows. It returns once the second thread has
    // closed the result window, so a wrong number of commands would leave it waiting.
    press();
    answering.join();
    return shown;
}

TEST(Wizard, WalksThroughEveryPageByItsButtons) {
    Program p;
    HWND w = p.window.Handle();
    Photograph(w, "start-page");

    Press(w, L"Configuration");
    EXPECT_EQ(p.Page(), PageSettings);
    Photograph(w, "settings-page");
    Press(w, L"Close ");
    EXPECT_EQ(p.Page(), PageStart);

    Press(w, L"here");
    EXPECT_EQ(p.Page(), PageInfo);
    Photograph(w, "information-page");
    Press(w, L"Close ");
    EXPECT_EQ(p.Page(), PageStart);

    // Traces for the scan to find: a cache folder and a known file.
    ASSERT_TRUE(CreateDirectoryW(L"C:\\QuorvexWizard", nullptr));
    ASSERT_TRUE(CreateDirectoryW(L"C:\\QuorvexWizard\\Comet", nullptr));
    // CREATE_NEW fails on a file that exists, as CreateDirectoryW does on a folder, so leftovers
    // of an earlier run stop the test here instead of blurring the count of findings.
    HANDLE file = CreateFileW(L"C:\\QuorvexWizard\\tsad.dll", GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The file was opened without sharing, so the handle must be closed before the removal can
    // move the file.
    CloseHandle(file);
    p.state.PlayAlarmSound = false;

    Press(w, L"Scan my system");
    EXPECT_EQ(p.Page(), PageScanLog);
    // One finding for the folder Comet and one for tsad.dll. Any other trace on the machine would
    // raise the count and fail the test.
    EXPECT_EQ(p.state.FindingCount, 2);
    Photograph(w, "scan-log-page");
    Press(w, L"Continue");
    EXPECT_EQ(p.Page(), PageResults);
    EXPECT_EQ(p.form.ResultList.FindingList.Items().size(), 2u);
    Photograph(w, "result-list-page");
    p.form.OnLegendClicked(); // the legend button has no caption to find it by
    PumpMessages();
    EXPECT_TRUE(IsWindowVisible(p.legend.Handle()));
    Photograph(p.legend.Handle(), "legend");

    // This second "Continue" starts the removal, which is finished when Press returns; the two
    // paths can be checked at once.
    Press(w, L"Continue");
    EXPECT_EQ(p.Page(), PageFinal);
    EXPECT_EQ(GetFileAttributesW(L"C:\\QuorvexWizard\\tsad.dll"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(L"C:\\QuorvexWizard\\Comet"), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(p.form.BackupNote.Visible()) << "the final page tells where the backup is";
    EXPECT_EQ(p.form.BackupNote.Caption().rfind(
                  "Removed items are saved in C:\\ProgramData\\Quorvex\\Backup\\", 0),
              0u);
    Photograph(w, "final-page");
    Press(w, L"Close Quorvex");
    EXPECT_FALSE(IsWindow(w)) << "closing the main window ends the program";
    // Removes an empty folder and nothing else, which is enough here because both traces have been
    // moved out of it.
    RemoveDirectoryW(L"C:\\QuorvexWizard");
}

TEST(Wizard, TheBrowseDialogTakesASoundFileThatDoesNotExistYet) {
    Program p;
    HWND w = p.window.Handle();
    Press(w, L"Configuration");
    const std::wstring typed = L"C:\\windows\\alarm-to-come.wav"; // its folder exists
    // Must be set up before the press: the dialog is modal, so Press doesn't return until this
    // answer has closed it.
    testing::DialogAnswer answer(L"Browse Wavefile..", [&](HWND dialog) {
        // The file name box: a combo box (cmb13), or an edit (edt1) in the older layout.
        HWND name = GetDlgItem(dialog, 0x47c);
        if (!name)
            name = GetDlgItem(dialog, 0x480);
        SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
        // Posted, so this callback can return before the dialog acts on OK.
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    Press(w, L"..."); // returns when the dialog has closed
    ASSERT_TRUE(answer.Shown());
    EXPECT_TRUE(answer.Closed()) << "the dialog refused the name";
    EXPECT_EQ(p.form.AlarmSoundFileEdit.Caption(), "C:\\windows\\alarm-to-come.wav");
    EXPECT_EQ(p.state.AlarmSoundFile, "C:\\windows\\alarm-to-come.wav") << "stored at once";
}

TEST(Wizard, SettingsSurviveARestartOfTheProgram) {
    {
        // The inner scope destroys the first program before the second is built. What the second
        // one shows can therefore come from the stored settings alone, not from shared objects.
        Program first;
        HWND w = first.window.Handle();
        Press(w, L"Configuration");
        Press(w, L"Show list of all references found and let you decide what to remove");
        EXPECT_FALSE(first.form.ReviewBeforeRemovalBox.Checked())
            << "the click reached the portable box";
        Press(w, L"Close ");
        EXPECT_FALSE(first.state.ReviewBeforeRemoval);
        PostMessageW(w, WM_CLOSE, 0, 0);
        PumpMessages();
    }
    Program second;
    EXPECT_FALSE(second.state.ReviewBeforeRemoval);
    // A setting the first run did not touch still reads as on, so storing one choice leaves the
    // other alone.
    EXPECT_TRUE(second.state.CheckAllByDefault);
    EXPECT_FALSE(second.form.ReviewBeforeRemovalBox.Checked());
}

// Traces the scan finds, in a folder of their own: a known file, a cache
// folder with a file, a family key with a value (in the program's view).
struct Traces {
    // Must stay the first member: Tsad and Cursor are built from it, and members are initialised
    // in the order they are declared.
    const std::string Folder;
    const std::string Tsad = Folder + "\\tsad.dll";
    const std::string Cursor = Folder + "\\Comet\\cursor.ani";
    // The length is given because of the zero byte; without it the string would end after "MZ".
    // The same member serves to plant the file and to compare it in Back().
    const std::string Bytes = std::string("MZ\0\x90 tsad", 8);
    explicit Traces(std::string folder) : Folder(std::move(folder)) {
        using namespace winetree;
        EXPECT_TRUE(MakeFolder(Folder));
        EXPECT_TRUE(MakeFolder(Folder + "\\Comet"));
        EXPECT_TRUE(MakeFile(Tsad, FILE_ATTRIBUTE_HIDDEN, Bytes));
        EXPECT_TRUE(MakeFile(Cursor, FILE_ATTRIBUTE_NORMAL, "ANI"));
        // The registry key has the same path for each Traces object, whatever its folder, so two
        // of them must not be alive at once. Together with the file and the folder Comet it makes
        // the three items the tests count on.
        const win32::RegKey key =
            rawregistry::CreateKey(HKEY_LOCAL_MACHINE, L"Software\\Comet", KEY_WOW64_32KEY);
        rawregistry::SetText(key.Get(), L"Path", L"C:\\Comet");
    }
    // Clears up whether the traces were removed, put back or left halfway. A key or folder left
    // behind would add to the findings of the next test.
    ~Traces() {
        winetree::RemoveTree(Folder);
        rawregistry::DeleteTree(HKEY_LOCAL_MACHINE, L"Software\\Comet", KEY_WOW64_32KEY);
    }
    bool Gone() const {
        return !winetree::Exists(Tsad) && !winetree::Exists(Cursor) &&
               !rawregistry::KeyExists(HKEY_LOCAL_MACHINE, L"Software\\Comet", KEY_WOW64_32KEY);
    }
    // The hidden attribute and the exact bytes are compared, so a file put back as a plain or
    // altered copy doesn't pass. For the registry it is enough that the value exists; its text is
    // not read.
    bool Back() const {
        return winetree::FileContent(Tsad) == Bytes &&
               (winetree::RawAttributes(Tsad) & FILE_ATTRIBUTE_HIDDEN) &&
               winetree::FileContent(Cursor) == "ANI" &&
               rawregistry::ValueExists(HKEY_LOCAL_MACHINE, L"Software\\Comet", L"Path",
                                        KEY_WOW64_32KEY);
    }
};

// Scan, review, remove, as a user does; the final page in view.
void RemoveFromTheWindow(Program& p) {
    // Expects the program on its start page. The assertions below end this helper but not the
    // test, so callers check Gone() afterwards before they rely on a backup.
    HWND w = p.window.Handle();
    p.state.PlayAlarmSound = false;
    p.state.ReviewBeforeRemoval = true; // another test may have stored it off
    Press(w, L"Scan my system");
    Press(w, L"Continue");
    ASSERT_EQ(p.Page(), PageResults);
    Press(w, L"Continue");
    ASSERT_EQ(p.Page(), PageFinal);
}

TEST(Wizard, TheFinalPagesLinkPutsTheRemovalBackAfterAsking) {
    Traces traces("C:\\QuorvexUndoLink");
    Program p;
    HWND w = p.window.Handle();
    RemoveFromTheWindow(p);
    ASSERT_TRUE(traces.Gone());
    const std::string backup = p.state.LastRemoval.BackupFolder;
    HWND link = ChildWithText(w, L"To put them back, click here");
    ASSERT_TRUE(link && IsWindowVisible(link));
    EXPECT_TRUE(GetWindowLongPtrW(link, GWL_STYLE) & WS_TABSTOP) << "Tab reaches the link";

    // Enter on the link, as the keyboard reaches it.
    const PutBackShown shown = PutBackWith({IDYES}, [&] {
        SetFocus(link);
        PressKey(VK_RETURN);
    });

    ASSERT_EQ(shown.Boxes.size(), 1u);
    EXPECT_EQ(shown.Boxes[0].rfind(L"Put back the 3 items of the backup made ", 0), 0u)
        << shown.Boxes[0];
    // The totals and one row for each of the three traces.
    ASSERT_EQ(shown.Result.size(), 4u);
    EXPECT_EQ(shown.Result[0],
              win32::Utf8ToWide("Restored from " + backup +
                                ": 3 of 3 items put back, 0 already in place, 0 skipped."));
    // Searched for instead of expected at a fixed row. An item put back has no reason to give, so
    // its text ends after the second bar.
    EXPECT_NE(std::find(shown.Result.begin(), shown.Result.end(),
                        L"C:\\QuorvexUndoLink\\Comet | put back | "),
              shown.Result.end());
    // The window and all it holds fit on a screen of 800 by 600.
    EXPECT_LE(shown.Window.right - shown.Window.left, 800);
    EXPECT_LE(shown.Window.bottom - shown.Window.top, 600);
    for (const RECT& inside : {shown.List, shown.Button}) {
        EXPECT_GE(inside.left, shown.Window.left);
        EXPECT_LE(inside.right, shown.Window.right);
        EXPECT_LE(inside.bottom, shown.Window.bottom);
    }
    EXPECT_FALSE(IsWindowVisible(p.putBackResult.Handle())) << "Escape closed it";
    EXPECT_TRUE(IsWindow(w));
    EXPECT_TRUE(traces.Back());
    EXPECT_FALSE(IsWindowVisible(link)) << "used once";
}

// Tab until the visible control with the text has the focus.
void TabTo(HWND window, const wchar_t* text) {
    HWND target = VisibleChildWithText(window, text);
    ASSERT_NE(target, nullptr);
    // The limit of 30 turns a control without a tab stop into a failure instead of an endless
    // loop. If the target has the focus already, no key is pressed. GetFocus answers for the
    // calling thread, so this must run on the thread that owns the window.
    for (int i = 0; i < 30 && GetFocus() != target; ++i)
        PressKey(VK_TAB);
    ASSERT_EQ(GetFocus(), target) << "Tab never reached it";
}

// The list view of the page in view.
HWND VisibleList(HWND window) {
    // Several pages hold a list view, and those of the hidden pages are children of the same
    // window.
    for (HWND c = FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr); c;
         c = FindWindowExW(window, c, WC_LISTVIEWW, nullptr))
        if (IsWindowVisible(c))
            return c;
    return nullptr;
}

// A backup others could change (mode 777 under Wine) is neither put back
// nor deleted, with the explanation, and nothing changes; private again, it
// goes back, what is there again is skipped and named, and the keys delete
// it after asking.
TEST(Wizard, TheBackupsPagePutsTheSelectedBackupBack) {
    Traces traces("C:\\QuorvexUndoPage");
    // Declared outside the scope because the folder's name has to outlive the first program.
    std::string backup;
    {
        Program first;
        RemoveFromTheWindow(first);
        backup = first.state.LastRemoval.BackupFolder;
    }
    ASSERT_TRUE(traces.Gone());
    // Puts another file where tsad.dll was, which creates the conflict for the put back below: 2
    // of 3 items go back, 1 is skipped and this content stays.
    ASSERT_TRUE(winetree::MakeFile(traces.Tsad, FILE_ATTRIBUTE_NORMAL, "new"));

    Program p;
    HWND w = p.window.Handle();
    Press(w, L"Configuration");
    Press(w, L"Backups...");
    ASSERT_EQ(p.Page(), PageBackups);
    ASSERT_TRUE(p.form.Backups.Selected());
    EXPECT_EQ(p.form.Backups.Selected()->Folder, backup) << "the newest, first";
    EXPECT_NE(ChildWithText(w, L"Backups"), nullptr) << "the list has a name to be read by";
    // The list has the focus; Tab goes round the page's controls in reading
    // order, the banner's link first.
    const HWND order[] = {
        VisibleChildWithText(w, L"Backups"),         VisibleChildWithText(w, L"Show items"),
        VisibleChildWithText(w, L"Put back..."),     VisibleChildWithText(w, L"Open folder"),
        VisibleChildWithText(w, L"Delete..."),       VisibleChildWithText(w, L"Close "),
        VisibleChildWithText(w, L"tarnwick.example")};
    EXPECT_EQ(GetFocus(), order[0]);
    // Runs one step past the last of the 7 controls to show that the round closes: the first Tab
    // must reach entry 1, "Show items", and the seventh entry 7 % 7 = 0, the list again.
    for (std::size_t i = 1; i <= std::size(order); ++i) {
        PressKey(VK_TAB);
        EXPECT_EQ(GetFocus(), order[i % std::size(order)]) << "after " << i << " Tab";
    }
    Photograph(w, "backups-page");

    Press(w, L"Show items");
    EXPECT_EQ(p.Page(), PageBackupItems);
    EXPECT_EQ(p.form.BackupItems.BackupItemList.Count(), 3);
    Photograph(w, "backup-items");
    Press(w, L"Close ");
    EXPECT_EQ(p.Page(), PageBackups);

    if (winetree::UnderWine()) {
        ASSERT_TRUE(winetree::StartHostCommand(
            "Z:\\bin\\chmod", "chmod 777 " + winetree::Quoted(winetree::HostPath(backup))));
        // The command runs on the host beside the test, so its effect is awaited: the loop ends
        // once the check that guards a restore refuses the folder.
        ASSERT_TRUE(winetree::WaitFor([&] { return !CheckBackupToRestore(p.system, backup); }));
        // Two boxes: the question, answered with Yes, then the refusal, closed with OK. The check
        // thus comes after the user has agreed.
        const auto refused = AnswerBoxes({IDYES, IDOK}, [&] { Press(w, L"Put back..."); });
        ASSERT_EQ(refused.size(), 2u);
        EXPECT_EQ(refused[1].rfind(win32::Utf8ToWide("The backup " + backup +
                                                     " is not restored: the folder lets "
                                                     "Everyone (S-1-1-0) change it."),
                                   0),
                  0u)
            << refused[1];
        EXPECT_NE(refused[1].find(L"put it back by hand"), std::wstring::npos) << refused[1];
        EXPECT_FALSE(winetree::Exists(traces.Cursor)) << "nothing changed";
        const auto notDeleted = AnswerBoxes({IDYES, IDOK}, [&] { Press(w, L"Delete..."); });
        ASSERT_EQ(notDeleted.size(), 2u);
        EXPECT_EQ(notDeleted[0].rfind(L"Delete the backup made ", 0), 0u) << notDeleted[0];
        EXPECT_NE(notDeleted[0].find(L"A deleted backup can no longer be put back."),
                  std::wstring::npos)
            << notDeleted[0];
        EXPECT_EQ(notDeleted[1].rfind(win32::Utf8ToWide("The backup " + backup +
                                                        " is not deleted: it lets Everyone "
                                                        "(S-1-1-0) change it"),
                                      0),
                  0u)
            << notDeleted[1];
        EXPECT_TRUE(winetree::Exists(backup + "\\manifest.txt")) << "nothing deleted";
        // Gives the folder its private permissions back; otherwise the put back below would be
        // refused too.
        ASSERT_TRUE(
            p.system.SetSecurity(backup, FormatSecurityDescriptor(PrivateFolderDescriptor())));
    }

    const PutBackShown shown = PutBackWith({IDYES}, [&] { Press(w, L"Put back..."); });
    ASSERT_EQ(shown.Result.size(), 4u);
    EXPECT_EQ(shown.Result[0],
              win32::Utf8ToWide("Restored from " + backup +
                                ": 2 of 3 items put back, 0 already in place, 1 skipped."));
    EXPECT_EQ(shown.Result[3], win32::Utf8ToWide(traces.Tsad + " | left as it is | exists"));
    EXPECT_EQ(winetree::FileContent(traces.Tsad), "new");
    EXPECT_EQ(winetree::FileContent(traces.Cursor), "ANI");
    EXPECT_TRUE(
        rawregistry::ValueExists(HKEY_LOCAL_MACHINE, L"Software\\Comet", L"Path", KEY_WOW64_32KEY));
    // Every item is in its place again (the file there before it included).
    const std::wstring state = Cell(VisibleList(w), 0, 3);
    EXPECT_EQ(state.rfind(L"put back on ", 0), 0u) << state;

    // Deleted with the keys: No keeps it, Yes deletes it and the list follows.
    const LRESULT rows = SendMessageW(VisibleList(w), LVM_GETITEMCOUNT, 0, 0);
    TabTo(w, L"Delete...");
    EXPECT_EQ(AnswerBoxes({IDNO}, [] { PressKey(VK_RETURN); }).size(), 1u);
    EXPECT_TRUE(winetree::Exists(backup + "\\manifest.txt"));
    // No second TabTo is needed: after the No the focus is back on "Delete...", so Space presses
    // the same button.
    EXPECT_EQ(AnswerBoxes({IDYES}, [] { PressKey(VK_SPACE); }).size(), 1u);
    EXPECT_FALSE(winetree::Exists(backup));
    EXPECT_EQ(SendMessageW(VisibleList(w), LVM_GETITEMCOUNT, 0, 0), rows - 1);
    Press(w, L"Close ");
    EXPECT_EQ(p.Page(), PageSettings);
}

// The whole undo with keys alone, no mouse message sent: scan, review,
// removal and the final page's link; in the next run the settings, the
// backups, a backup's items and its put back, and back to the start.
TEST(Wizard, TheKeysAloneRemoveAndPutBack) {
    Traces traces("C:\\QuorvexKeys");
    {
        Program p;
        HWND w = p.window.Handle();
        p.state.PlayAlarmSound = false;
        p.state.ReviewBeforeRemoval = true;
        // The key presses go to whatever has the focus, so each step of this test depends on the
        // focus the page sets when it comes into view.
        ASSERT_EQ(GetFocus(), VisibleChildWithText(w, L"Scan my system")) << "focused when shown";
        PressKey(VK_RETURN);
        ASSERT_EQ(p.Page(), PageScanLog);
        EXPECT_EQ(GetFocus(), VisibleChildWithText(w, L"Continue"));
        PressKey(VK_RETURN);
        ASSERT_EQ(p.Page(), PageResults);
        EXPECT_EQ(GetFocus(), VisibleChildWithText(w, L"Continue"));
        PressKey(VK_SPACE);
        ASSERT_EQ(p.Page(), PageFinal);
        ASSERT_TRUE(traces.Gone());
        TabTo(w, L"To put them back, click here");
        const PutBackShown shown = PutBackWith({IDYES}, [&] { PressKey(VK_RETURN); });
        EXPECT_EQ(shown.Result.size(), 4u);
        EXPECT_TRUE(traces.Back());
        EXPECT_EQ(GetFocus(), VisibleChildWithText(w, L"Close Quorvex"))
            << "the link went, the page's main control has the focus";
        PressKey(VK_RETURN);
        EXPECT_FALSE(IsWindow(w));
    }
    Program p;
    HWND w = p.window.Handle();
    testing::PressShiftTab();
    EXPECT_EQ(GetFocus(), VisibleChildWithText(w, L"Configuration")) << "Shift+Tab goes back";
    PressKey(VK_RETURN);
    ASSERT_EQ(p.Page(), PageSettings);
    HWND box = VisibleChildWithText(w, L"Mark all references by default");
    EXPECT_EQ(GetFocus(), box);
    // The box is switched twice and compared with this value, so the test holds whatever was
    // stored before and leaves the setting as it found it.
    const bool checked = p.form.CheckAllByDefaultBox.Checked();
    PressKey(VK_SPACE);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED, !checked);
    PressKey(VK_SPACE);
    EXPECT_EQ(p.form.CheckAllByDefaultBox.Checked(), checked);
    TabTo(w, L"Backups...");
    PressKey(VK_SPACE);
    ASSERT_EQ(p.Page(), PageBackups);
    EXPECT_EQ(GetFocus(), VisibleChildWithText(w, L"Backups"));
    PressKey(VK_RETURN);
    ASSERT_EQ(p.Page(), PageBackupItems) << "Enter on the row, as a double-click";
    EXPECT_EQ(p.form.BackupItems.BackupItemList.Count(), 3);
    PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), VisibleChildWithText(w, L"Put back...")) << "Tab left the list";
    PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), VisibleChildWithText(w, L"Close "));
    PressKey(VK_ESCAPE);
    ASSERT_EQ(p.Page(), PageBackups);
    TabTo(w, L"Put back...");
    const PutBackShown again = PutBackWith({IDYES}, [&] { PressKey(VK_SPACE); });
    // Everything is there already, each item named as such.
    ASSERT_EQ(again.Result.size(), 4u);
    const std::wstring nothingBack = L": 0 of 3 items put back, 3 already in place, 0 skipped.";
    // Checks that the text ends this way: the place where it is found must equal the full length
    // less its own. What stands before it names the backup's folder. All 3 items are in place
    // because the first run put them back.
    EXPECT_EQ(again.Result[0].find(nothingBack), again.Result[0].size() - nothingBack.size());
    for (std::size_t row = 1; row < again.Result.size(); ++row)
        EXPECT_NE(again.Result[row].find(L" | already in place | "), std::wstring::npos)
            << again.Result[row];
    EXPECT_EQ(GetFocus(), VisibleChildWithText(w, L"Put back...")) << "given back after the boxes";
    PressKey(VK_ESCAPE);
    EXPECT_EQ(p.Page(), PageSettings);
    PressKey(VK_ESCAPE);
    EXPECT_EQ(p.Page(), PageStart);
    EXPECT_EQ(GetFocus(), VisibleChildWithText(w, L"Scan my system"));
}

// Keys alone on a backup's items: Space clears the check box of the row
// with the focus, and "Put back..." puts back the others only.
TEST(Wizard, SpaceLeavesAnItemInTheBackupAndTheRestGoBack) {
    Traces traces("C:\\QuorvexSome");
    {
        Program first;
        RemoveFromTheWindow(first);
    }
    ASSERT_TRUE(traces.Gone());
    Program p;
    HWND w = p.window.Handle();
    TabTo(w, L"Configuration");
    PressKey(VK_RETURN);
    TabTo(w, L"Backups...");
    PressKey(VK_RETURN);
    ASSERT_EQ(p.Page(), PageBackups);
    PressKey(VK_RETURN);
    ASSERT_EQ(p.Page(), PageBackupItems);
    // A reference to the form's own list, so the check marks read below are those left by the key
    // press.
    const ui::ListView& items = p.form.BackupItems.BackupItemList;
    ASSERT_EQ(items.Count(), 3);
    HWND list = GetFocus();
    ASSERT_EQ(list, FindWindowExW(w, nullptr, WC_LISTVIEWW, L"Items of the backup"));
    PressKey(VK_SPACE);
    // A list view with check boxes shows them as state images: 1 is the empty box, 2 the checked
    // one. This looks at the native control, the line after it at the form's copy.
    const auto state = SendMessageW(list, LVM_GETITEMSTATE, 0, LVIS_STATEIMAGEMASK);
    EXPECT_EQ(state & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(1)) << "the first row, cleared";
    ASSERT_FALSE(items.Item(0).Checked);
    // Which of the three items comes first is not assumed. The text of the cleared row is kept,
    // and the checks at the end work out from it what must still be missing.
    const std::string left = items.Item(0).SubItems.at(1);
    for (int row = 1; row < items.Count(); ++row)
        EXPECT_TRUE(items.Item(row).Checked) << row;

    PressKey(VK_TAB);
    ASSERT_EQ(GetFocus(), VisibleChildWithText(w, L"Put back..."));
    const PutBackShown shown = PutBackWith({IDYES}, [&] { PressKey(VK_RETURN); });

    ASSERT_EQ(shown.Boxes.size(), 1u);
    EXPECT_EQ(shown.Boxes[0].rfind(L"Put back 2 of the 3 items of the backup made ", 0), 0u)
        << shown.Boxes[0];
    // The totals and the two items that were left checked; the cleared one gets no row at all, not
    // even as skipped.
    ASSERT_EQ(shown.Result.size(), 3u);
    const std::wstring twoBack = L": 2 of 2 items put back, 0 already in place, 0 skipped.";
    EXPECT_EQ(shown.Result[0].find(twoBack), shown.Result[0].size() - twoBack.size())
        << shown.Result[0];
    for (std::size_t row = 1; row < shown.Result.size(); ++row)
        EXPECT_EQ(shown.Result[row].find(win32::Utf8ToWide(left)), std::wstring::npos)
            << shown.Result[row];
    // Each of the three traces must be there unless it is the one left out. If the first row was
    // tsad.dll, for example, the file must be missing while the cursor file and the key are back.
    const bool tsadLeft = left == traces.Tsad;
    EXPECT_EQ(winetree::Exists(traces.Tsad), !tsadLeft) << left;
    EXPECT_EQ(winetree::Exists(traces.Cursor), left != traces.Folder + "\\Comet") << left;
    EXPECT_EQ(rawregistry::KeyExists(HKEY_LOCAL_MACHINE, L"Software\\Comet", KEY_WOW64_32KEY),
              left.find("Software\\Comet") == std::string::npos)
        << left;
    EXPECT_EQ(GetFocus(), VisibleChildWithText(w, L"Put back...")) << "given back after the boxes";
}

} // namespace
} // namespace quorvex
