// The message boxes of the program under Wine: which caption each carries,
// and the usage shown in a box when there is no console to print it on.
#include "platform/win32/Console.h"
#include "platform/win32/Handles.h"
#include "platform/win32/WideText.h"
#include "programs/quorvex/Application.h"
#include "window/win32/Win32Desktop.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace quorvex {
namespace {

using testing::DialogAnswer;
using testing::MessageBoxText;

// What a box showed, read and closed with OK from a second thread.
struct ShownBox {
    std::wstring Text;
    bool Shown = false;
    bool Closed = false;
};

ShownBox Answered(const wchar_t* caption, const std::function<void()>& show,
                  DWORD waitMilliseconds = 30000) {
    ShownBox box;
    {
        DialogAnswer answer(
            caption,
            [&](HWND dialog) {
                box.Text = MessageBoxText(dialog);
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            },
            waitMilliseconds);
        show();
        box.Shown = answer.Shown();
        box.Closed = answer.Closed();
    }
    return box;
}

TEST(MessageBoxes, TheStandardErrorBoxCarriesTheApplicationTitleTheRemovalsSaysError) {
    Win32Desktop desktop;
    desktop.SetApplicationTitle(ApplicationTitle);
    const struct {
        const char* Name;
        std::function<void()> Show;
        const wchar_t* Caption;
        const wchar_t* Text;
    } cases[] = {
        {"settings or report failure",
         [&] { desktop.ShowApplicationError("Cannot create file X"); }, L"Quorvex 3.3",
         L"Cannot create file X"},
        {"undeletable files", [&] { desktop.ShowErrorMessage("Warning!"); }, L"Error", L"Warning!"},
    };
    for (const auto& c : cases) {
        ShownBox box = Answered(c.Caption, c.Show);
        EXPECT_TRUE(box.Shown) << c.Name << ": no box captioned as expected";
        EXPECT_TRUE(box.Closed) << c.Name;
        EXPECT_EQ(box.Text, c.Text) << c.Name;
    }
}

// Standard output and error replaced for one test, as a program started
// from Explorer has them (none), or redirected to a pipe.
class StandardHandles {
  public:
    StandardHandles(HANDLE out, HANDLE err)
        : out_(GetStdHandle(STD_OUTPUT_HANDLE)), err_(GetStdHandle(STD_ERROR_HANDLE)) {
        SetStdHandle(STD_OUTPUT_HANDLE, out);
        SetStdHandle(STD_ERROR_HANDLE, err);
    }
    ~StandardHandles() {
        SetStdHandle(STD_OUTPUT_HANDLE, out_);
        SetStdHandle(STD_ERROR_HANDLE, err_);
    }
    StandardHandles(const StandardHandles&) = delete;
    StandardHandles& operator=(const StandardHandles&) = delete;

  private:
    HANDLE out_;
    HANDLE err_;
};

TEST(MessageBoxes, WithoutAConsoleAnErrorIsShownInABoxWithTheTitle) {
    StandardHandles none(nullptr, nullptr);
    ASSERT_FALSE(AttachConsole(ATTACH_PARENT_PROCESS)) << "a console to fall back on";
    win32::StandardStreams streams;
    ShownBox box = Answered(L"Quorvex 3.3", [&] {
        streams.ReportError("quorvex: unknown argument 'C:\\dropped.txt'", ApplicationTitle);
    });
    EXPECT_TRUE(box.Shown);
    EXPECT_TRUE(box.Closed);
    EXPECT_EQ(box.Text, L"quorvex: unknown argument 'C:\\dropped.txt'");
}

TEST(MessageBoxes, WithStandardErrorTheErrorIsWrittenThereAndNoBoxShows) {
    HANDLE read = nullptr, write = nullptr;
    ASSERT_TRUE(CreatePipe(&read, &write, nullptr, 0));
    {
        StandardHandles piped(write, write);
        win32::StandardStreams streams;
        ShownBox box = Answered(
            nullptr, [&] { streams.ReportError("bad usage", "Quorvex 3.3"); }, 2000);
        EXPECT_FALSE(box.Shown);
    }
    CloseHandle(write);
    char text[64] = {};
    DWORD got = 0;
    ReadFile(read, text, sizeof text - 1, &got, nullptr);
    CloseHandle(read);
    EXPECT_STREQ(text, "bad usage");
}

// The real program, built in the folder above the tests' (as the
// end-to-end runs find the tests beside it).
std::wstring ProgramPath() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    path.resize(path.find_last_of(L'\\'));
    path.resize(path.find_last_of(L'\\') + 1);
    return path + L"quorvex.exe";
}

TEST(MessageBoxes, StartedFromExplorerWithAFileDroppedOnItTheProgramShowsItsUsage) {
    // As Explorer starts a program: no console and no standard handles.
    const std::wstring program = ProgramPath();
    std::wstring command = L"\"" + program + L"\" C:\\dropped.txt";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE,
                               DETACHED_PROCESS, nullptr, nullptr, &start, &started))
        << "no " << win32::WideToUtf8(program);
    win32::ProcessHandle process(started.hProcess);
    win32::ProcessHandle thread(started.hThread);

    HWND box = testing::WaitForDialog(started.dwProcessId, L"Quorvex 3.3", 60000);
    if (!box)
        TerminateProcess(process.Get(), 99);
    ASSERT_NE(box, nullptr) << "no box captioned with the application's title";
    const std::wstring text = MessageBoxText(box);
    EXPECT_EQ(text.rfind(L"quorvex: unknown argument: C:\\dropped.txt\r\n\r\nUsage: ", 0), 0u)
        << win32::WideToUtf8(text);
    PostMessageW(box, WM_COMMAND, IDOK, 0);

    ASSERT_EQ(WaitForSingleObject(process.Get(), 30000), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.Get(), &exitCode);
    EXPECT_EQ(exitCode, 2u);
}

} // namespace
} // namespace quorvex
