// The real window under Wine walks through its pages by its own buttons;
// the settings survive a restart. With QUORVEX_SCREENSHOTS set to a folder,
// every page is photographed there (scripts/screenshots).
#include "WindowCapture.h"
#include "window/main/MainForm.h"
#include "platform/win32/Win32SystemServices.h"
#include "window/win32/NativeForm.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvex {
namespace {

using testing::ChildWithText;
using testing::PumpMessages;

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
    HWND control = nullptr;
    for (HWND c = FindWindowExW(window, nullptr, nullptr, text); c;
         c = FindWindowExW(window, c, nullptr, text))
        if (IsWindowVisible(c))
            control = c;
    ASSERT_NE(control, nullptr) << "no visible control";
    wchar_t cls[32] = {};
    GetClassNameW(control, cls, 32);
    if (lstrcmpiW(cls, L"Button") == 0) {
        SendMessageW(control, BM_CLICK, 0, 0);
    } else {
        SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }
    PumpMessages();
}

struct Program {
    Win32SystemServices system;
    ProgramState state;
    TForm1 form{state, system, system};
    ui::win32::NativeForm window{form};
    ui::win32::NativeForm legend{form.Form3, window.Handle()};
    ui::win32::NativeForm progress{form.Form4, window.Handle()};
    Program() {
        system.SetOwnerWindow(window.Handle());
        form.Show();
        PumpMessages();
    }
    int Page() const { return form.PageControl1.ActivePageIndex(); }
};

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
    HANDLE file = CreateFileW(L"C:\\QuorvexWizard\\tsad.dll", GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    p.state.playalarmsnd = false;

    Press(w, L"Scan my system");
    EXPECT_EQ(p.Page(), PageScanLog);
    EXPECT_EQ(p.state.SpywareCount, 2);
    Photograph(w, "scan-log-page");
    Press(w, L"Continue");
    EXPECT_EQ(p.Page(), PageResults);
    EXPECT_EQ(p.form.ResultList.PTListView1.Items().size(), 2u);
    Photograph(w, "result-list-page");
    p.form.SpeedButton11Click(); // the legend button has no caption to find it by
    PumpMessages();
    EXPECT_TRUE(IsWindowVisible(p.legend.Handle()));
    Photograph(p.legend.Handle(), "legend");

    Press(w, L"Continue");
    EXPECT_EQ(p.Page(), PageFinal);
    EXPECT_EQ(GetFileAttributesW(L"C:\\QuorvexWizard\\tsad.dll"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(L"C:\\QuorvexWizard\\Comet"), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(p.form.LabelBackup.Visible()) << "the final page tells where the backup is";
    EXPECT_EQ(p.form.LabelBackup.Caption().rfind(
                  "Removed items are saved in C:\\ProgramData\\Quorvex\\Backup\\", 0),
              0u);
    Photograph(w, "final-page");
    Press(w, L"Close Quorvex");
    EXPECT_FALSE(IsWindow(w)) << "closing the main window ends the program";
    RemoveDirectoryW(L"C:\\QuorvexWizard");
}

TEST(Wizard, TheBrowseDialogTakesASoundFileThatDoesNotExistYet) {
    Program p;
    HWND w = p.window.Handle();
    Press(w, L"Configuration");
    const std::wstring typed = L"C:\\windows\\alarm-to-come.wav"; // its folder exists
    testing::DialogAnswer answer(L"Browse Wavefile..", [&](HWND dialog) {
        // The file name box: a combo box (cmb13), or an edit (edt1) in the older layout.
        HWND name = GetDlgItem(dialog, 0x47c);
        if (!name)
            name = GetDlgItem(dialog, 0x480);
        SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    Press(w, L"..."); // returns when the dialog has closed
    ASSERT_TRUE(answer.Shown());
    EXPECT_TRUE(answer.Closed()) << "the dialog refused the name";
    EXPECT_EQ(p.form.Edit1.Caption(), "C:\\windows\\alarm-to-come.wav");
    EXPECT_EQ(p.state.soundfile, "C:\\windows\\alarm-to-come.wav") << "stored at once";
}

TEST(Wizard, SettingsSurviveARestartOfTheProgram) {
    {
        Program first;
        HWND w = first.window.Handle();
        Press(w, L"Configuration");
        Press(w, L"Show list of all references found and let you decide what to remove");
        EXPECT_FALSE(first.form.CheckBox2.Checked()) << "the click reached the portable box";
        Press(w, L"Close ");
        EXPECT_FALSE(first.state.showlist);
        PostMessageW(w, WM_CLOSE, 0, 0);
        PumpMessages();
    }
    Program second;
    EXPECT_FALSE(second.state.showlist);
    EXPECT_TRUE(second.state.markallbydefault);
    EXPECT_FALSE(second.form.CheckBox2.Checked());
}

} // namespace
} // namespace quorvex
