// The memory stage against real processes under Wine: a program of the
// tests' own started under a table name is ended and recorded, one whose
// name only contains a table name survives.
#include "engine/scan/ScanMemory.h"
#include "fakes/RecordingReporter.h"
#include "platform/win32/Handles.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32SystemServices.h"

#include <gtest/gtest.h>

#include "platform/win32/WinApi.h"

namespace quorvex {
namespace {

using win32::Utf8ToWide;

class StartedCopy {
  public:
    StartedCopy(const std::string& helper, const std::string& copy) : copy_(copy) {
        if (!CopyFileW(Utf8ToWide(helper).c_str(), Utf8ToWide(copy).c_str(), FALSE))
            return;
        std::wstring commandLine = L"\"" + Utf8ToWide(copy) + L"\" 60000";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(Utf8ToWide(copy).c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                            0, nullptr, nullptr, &startup, &info))
            return;
        process_.Reset(info.hProcess);
        win32::ProcessHandle thread(info.hThread);
    }
    ~StartedCopy() {
        if (Running())
            TerminateProcess(process_.Get(), 1);
        WaitForSingleObject(process_.Get(), 10000);
        process_.Reset();
        DeleteFileW(Utf8ToWide(copy_).c_str());
    }
    bool Started() const { return static_cast<bool>(process_); }
    bool Running() const { return WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }
    DWORD ExitCode() const {
        WaitForSingleObject(process_.Get(), 10000);
        DWORD code = 999;
        GetExitCodeProcess(process_.Get(), &code);
        return code;
    }

  private:
    std::string copy_;
    win32::ProcessHandle process_;
};

TEST(MemoryStage, EndsAndRecordsATableProcessAndSparesALookAlike) {
    Win32SystemServices system;
    std::string exe = system.ExecutablePath();
    std::string folder = exe.substr(0, exe.rfind('\\'));
    std::string helper = folder + "\\SleepingProcess.exe";
    StartedCopy tsadbot(helper, folder + "\\TSADBOT.EXE");
    StartedCopy lookAlike(helper, folder + "\\xtsad.dll.exe");
    ASSERT_TRUE(tsadbot.Started() && lookAlike.Started()) << helper;

    ProgramState state;
    fakes::RecordingReporter report;
    ScanContext ctx{state, system, system, system, system, report};
    state.ResetFindings();
    ScanMemory(ctx);

    EXPECT_EQ(tsadbot.ExitCode(), 0u) << "terminated with exit code 0";
    EXPECT_TRUE(lookAlike.Running());
    ASSERT_EQ(state.FindingCount, 1);
    const Finding& found = state.Findings[1];
    EXPECT_EQ(found.Kind, KindProcess);
    EXPECT_EQ(found.Family, "TimeSink");
    // Wine's snapshot reports the bare file name in the letter case it was started with.
    EXPECT_TRUE(found.ItemPath == "TSADBOT.EXE" || found.ItemPath == folder + "\\TSADBOT.EXE")
        << found.ItemPath;
    bool loggedRed = false, lookAlikeBlack = false;
    for (const auto& line : report.Log) {
        loggedRed |= line.Text == found.ItemPath && line.Style == StyleHit;
        lookAlikeBlack |=
            line.Text.find("xtsad.dll.exe") != std::string::npos && line.Style == StylePlain;
    }
    EXPECT_TRUE(loggedRed);
    EXPECT_TRUE(lookAlikeBlack);
}

} // namespace
} // namespace quorvex
