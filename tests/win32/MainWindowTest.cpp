// The real main window under Wine: its controls are child windows found by
// their text, and "Scan my system" runs a real scan of this prefix.
#include "platform/win32/WideText.h"
#include "platform/win32/Win32SystemServices.h"
#include "window/controls/Label.h"
#include "window/controls/ScaleToScreen.h"
#include "window/main/MainForm.h"
#include "window/win32/NativeForm.h"
#include "window/win32/Win32Desktop.h"
#include "window/win32/WindowPeer.h"

#include "KeyPress.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include "platform/win32/WinApi.h"

namespace quorvex {
namespace {

using testing::ChildWithText;
using testing::PumpMessages;

struct MainWindow : ::testing::Test {
    Win32SystemServices system;
    Win32Desktop desktop;
    ProgramState state;
    MainForm form{state, system, desktop};
    ui::win32::NativeForm window{form};

    void SetUp() override {
        desktop.SetOwnerWindow(window.Handle());
        form.Show();
        PumpMessages();
    }

    HWND Child(const wchar_t* text) const { return ChildWithText(window.Handle(), text); }
};

// The colour on screen at a point of a window's client area.
COLORREF ScreenColour(HWND window, int x, int y) {
    UpdateWindow(window);
    POINT p{x, y};
    ClientToScreen(window, &p);
    HDC screen = GetDC(nullptr);
    COLORREF colour = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// The point of a control's top left corner in its form's client area.
POINT CornerInForm(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    POINT p{r.left, r.top};
    ScreenToClient(GetParent(control), &p);
    return p;
}

void MoveMouseTo(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    SetCursorPos(p.x, p.y);
    for (int i = 0; i < 5; ++i) { // the move arrives as a message
        Sleep(50);
        PumpMessages();
    }
}

TEST_F(MainWindow, ShowsTheStartPageAtItsDesignedSize) {
    EXPECT_EQ(ui::win32::WindowText(window.Handle()), L"Tarnwick Quorvex v3.3");
    RECT client{};
    GetClientRect(window.Handle(), &client);
    // The designed 575 x 250, enlarged as every window is for a screen this wide.
    ui::Label designed(nullptr, "designed");
    designed.SetBounds(0, 0, 575, 250);
    ScaleToScreen(designed, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(client.right, designed.GetBounds().Width);
    EXPECT_EQ(client.bottom, designed.GetBounds().Height);
    HWND scan = ChildWithText(window.Handle(), L"Scan my system");
    ASSERT_NE(scan, nullptr);
    EXPECT_TRUE(IsWindowVisible(scan));
    HWND configuration = ChildWithText(window.Handle(), L"Configuration");
    ASSERT_NE(configuration, nullptr);
    EXPECT_TRUE(IsWindowVisible(configuration));
    HWND saveReport = ChildWithText(window.Handle(), L"Save report");
    ASSERT_NE(saveReport, nullptr);
    EXPECT_FALSE(IsWindowVisible(saveReport)) << "scan log page is not in view";
}

TEST_F(MainWindow, ControlsWithAHintShowItAsATooltip) {
    HWND tips = nullptr;
    for (HWND w = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); w;
         w = FindWindowExW(nullptr, w, TOOLTIPS_CLASSW, nullptr))
        if (GetWindow(w, GW_OWNER) == window.Handle())
            tips = w;
    ASSERT_NE(tips, nullptr);
    // "Save report", the final page's picture and the result list.
    EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 3);
}

TEST_F(MainWindow, ScanMySystemShowsTheProcessListAndTheVerdict) {
    HWND scan = ChildWithText(window.Handle(), L"Scan my system");
    ASSERT_NE(scan, nullptr);
    SendMessageW(scan, BM_CLICK, 0, 0); // returns when the scan has ended
    PumpMessages();

    EXPECT_EQ(form.WizardPages.ActivePageIndex(), PageScanLog);
    EXPECT_FALSE(IsWindowVisible(scan));

    HWND log = nullptr;
    for (HWND child = GetWindow(window.Handle(), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
        if (ui::win32::WindowText(child).find(L"Scanning Memory") != std::wstring::npos)
            log = child;
    ASSERT_NE(log, nullptr) << "the log shows the memory stage";
    std::wstring text = ui::win32::WindowText(log);
    EXPECT_NE(text.find(L"Started scan on "), std::wstring::npos);
    // The test program itself is running, so the process list names it.
    EXPECT_NE(text.find(L"MainWindowTest.exe"), std::wstring::npos);
    EXPECT_NE(text.find(L"Running processes:"), std::wstring::npos);
    EXPECT_NE(text.find(L"Scan-Result:"), std::wstring::npos);

    // A fresh scratch prefix holds no trace of the four families.
    EXPECT_EQ(state.FindingCount, 0);
    EXPECT_NE(text.find(L"references found on your system. :)"), std::wstring::npos);
    HWND verdict = ChildWithText(window.Handle(), L"No Spyware references found.");
    ASSERT_NE(verdict, nullptr);
    EXPECT_TRUE(IsWindowVisible(verdict));
    HWND saveReport = ChildWithText(window.Handle(), L"Save report");
    EXPECT_TRUE(IsWindowVisible(saveReport));
    HWND allDone = ChildWithText(window.Handle(), L"All done");
    ASSERT_NE(allDone, nullptr);
    EXPECT_TRUE(IsWindowVisible(allDone));
}

TEST_F(MainWindow, TheSettingsPageTabsThroughEveryControlInReadingOrder) {
    SendMessageW(Child(L"Configuration"), BM_CLICK, 0, 0);
    PumpMessages();
    ASSERT_EQ(form.WizardPages.ActivePageIndex(), PageSettings);
    const HWND order[] = {Child(L"Mark all references by default"),
                          Child(L"Show list of all references found and let you decide what to "
                                L"remove"),
                          Child(L"Play sound if spyware is detected"),
                          FindWindowExW(window.Handle(), nullptr, L"Edit", nullptr),
                          Child(L"..."),
                          Child(L"Default settings"),
                          Child(L"Backups..."),
                          testing::VisibleChildWithText(window.Handle(), L"Close "),
                          testing::VisibleChildWithText(window.Handle(), L"tarnwick.example")};
    EXPECT_EQ(GetFocus(), order[0]) << "the page's first box has the focus";
    for (std::size_t i = 1; i <= std::size(order); ++i) {
        testing::PressKey(VK_TAB);
        EXPECT_EQ(GetFocus(), order[i % std::size(order)])
            << "after " << i << " Tab: " << ui::win32::WindowText(GetFocus()).c_str();
    }
    EXPECT_TRUE(GetWindowLongPtrW(order[7], GWL_STYLE) & WS_TABSTOP);
}

TEST_F(MainWindow, APageButtonClicksWithoutTakingTheFocus) {
    HWND configuration = Child(L"Configuration");
    const struct {
        const char* Name;
        LPARAM ReleasedAt;
        int PageAfter;
    } cases[] = {
        {"released outside", MAKELPARAM(-5, -5), PageStart},
        {"released on it", MAKELPARAM(3, 3), PageSettings},
    };
    for (const auto& c : cases) {
        SetFocus(window.Handle());
        SendMessageW(configuration, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        EXPECT_NE(GetFocus(), configuration) << c.Name;
        EXPECT_TRUE(SendMessageW(configuration, BM_GETSTATE, 0, 0) & BST_PUSHED) << c.Name;
        SendMessageW(configuration, WM_MOUSEMOVE, MK_LBUTTON, c.ReleasedAt);
        SendMessageW(configuration, WM_LBUTTONUP, 0, c.ReleasedAt);
        PumpMessages();
        EXPECT_EQ(form.WizardPages.ActivePageIndex(), c.PageAfter) << c.Name;
        EXPECT_FALSE(SendMessageW(configuration, BM_GETSTATE, 0, 0) & BST_PUSHED) << c.Name;
    }
}

TEST_F(MainWindow, APageButtonIsFlatUntilTheMouseIsOverIt) {
    HWND scan = Child(L"Scan my system");
    const POINT corner = CornerInForm(scan);
    MoveMouseTo(window.Handle(), 2, 2);
    EXPECT_EQ(ScreenColour(window.Handle(), corner.x, corner.y), GetSysColor(COLOR_BTNFACE))
        << "no edge";
    MoveMouseTo(window.Handle(), corner.x + 20, corner.y + 9);
    EXPECT_EQ(ScreenColour(window.Handle(), corner.x, corner.y), GetSysColor(COLOR_BTNHIGHLIGHT))
        << "a raised edge under the mouse";
    MoveMouseTo(window.Handle(), 2, 2);
    EXPECT_EQ(ScreenColour(window.Handle(), corner.x, corner.y), GetSysColor(COLOR_BTNFACE))
        << "flat again once the mouse has left";
}

TEST_F(MainWindow, TheLegendStandsOnAWindowColouredLoweredPanel) {
    ui::win32::NativeForm legend(form.Legend, window.Handle());
    form.OnLegendClicked();
    PumpMessages();
    HWND l = legend.Handle();
    ASSERT_TRUE(IsWindowVisible(l));
    MoveMouseTo(window.Handle(), 2, 2); // away from the legend's button
    const struct {
        const char* Where;
        int X, Y;
        int Colour;
    } points[] = {
        {"the border round the panel", 1, 1, COLOR_BTNFACE},
        {"the panel's lowered edge, top left", 4, 4, COLOR_BTNSHADOW},
        {"the panel's lowered edge, bottom right", 171, 235, COLOR_BTNHIGHLIGHT},
        {"the panel", 9, 208, COLOR_WINDOW},
        {"behind the heading's text", 154, 16, COLOR_WINDOW},
        {"the face of the flat Close button", 99, 213, COLOR_WINDOW},
    };
    for (const auto& p : points)
        EXPECT_EQ(ScreenColour(l, p.X, p.Y), GetSysColor(p.Colour)) << p.Where;
}

} // namespace
} // namespace quorvex
