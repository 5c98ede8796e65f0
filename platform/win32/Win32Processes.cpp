#include "platform/win32/Handles.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32SystemServices.h"

#include <tlhelp32.h>

namespace quorvex {

namespace {

using CreateSnapshotCall = HANDLE(WINAPI*)(DWORD, DWORD);
using ProcessWalkCall = BOOL(WINAPI*)(HANDLE, PROCESSENTRY32W*);

struct SnapshotCalls {
    CreateSnapshotCall Create = nullptr;
    ProcessWalkCall First = nullptr;
    ProcessWalkCall Next = nullptr;
};

template <typename Call> Call LookUp(HMODULE module, const char* name) {
    // Through the generic function type, which converts to any other.
    return reinterpret_cast<Call>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Looked up by name once, so the program still starts where the tool help
// functions are missing.
const SnapshotCalls& Calls() {
    static const SnapshotCalls calls = [] {
        HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        SnapshotCalls found;
        if (kernel) {
            found.Create = LookUp<CreateSnapshotCall>(kernel, "CreateToolhelp32Snapshot");
            found.First = LookUp<ProcessWalkCall>(kernel, "Process32FirstW");
            found.Next = LookUp<ProcessWalkCall>(kernel, "Process32NextW");
        }
        return found;
    }();
    return calls;
}

class Win32ProcessSnapshot : public ProcessSnapshot {
  public:
    Win32ProcessSnapshot(win32::SnapshotHandle snapshot, const SnapshotCalls& calls)
        : snapshot_(std::move(snapshot)), calls_(calls) {}

    bool First(ProcessEntry& entry) override { return Walk(calls_.First, entry); }
    bool Next(ProcessEntry& entry) override { return Walk(calls_.Next, entry); }

  private:
    bool Walk(ProcessWalkCall call, ProcessEntry& entry) {
        PROCESSENTRY32W raw{};
        raw.dwSize = sizeof raw;
        if (!call(snapshot_.Get(), &raw))
            return false;
        entry.ProcessId = raw.th32ProcessID;
        entry.ExeFile = win32::WideToUtf8(raw.szExeFile);
        return true;
    }

    win32::SnapshotHandle snapshot_;
    const SnapshotCalls& calls_;
};

} // namespace

std::unique_ptr<ProcessSnapshot> Win32SystemServices::CreateProcessSnapshot() {
    const SnapshotCalls& calls = Calls();
    if (!calls.Create || !calls.First || !calls.Next)
        return nullptr;
    win32::SnapshotHandle snapshot(calls.Create(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return nullptr;
    return std::make_unique<Win32ProcessSnapshot>(std::move(snapshot), calls);
}

bool Win32SystemServices::TerminateProcessById(std::uint32_t processId) {
    win32::ProcessHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, processId));
    return process && TerminateProcess(process.Get(), 0);
}

void Win32SystemServices::Pause(unsigned milliseconds) {
    Sleep(milliseconds);
}

} // namespace quorvex
