#include "platform/win32/Console.h"

#include "platform/win32/AnsiText.h"
#include "platform/win32/NewerCalls.h"
#include "platform/win32/WideText.h"

#include <shellapi.h>

namespace quorvex::win32 {

std::vector<std::string> CommandLineArguments() {
    int count = 0;
    LPWSTR* raw = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; raw && i < count; ++i)
        args.push_back(WideToUtf8(raw[i]));
    LocalFree(raw);
    return args;
}

namespace {

bool Usable(HANDLE h) {
    return h != nullptr && h != INVALID_HANDLE_VALUE;
}

bool IsConsoleHandle(HANDLE h) {
    DWORD mode = 0;
    return Usable(h) && GetConsoleMode(h, &mode);
}

// False in a scheduled task or a service: their window station is invisible,
// and a message box there would wait for ever.
bool UserCanSeeWindows() {
    USEROBJECTFLAGS flags{};
    HWINSTA station = GetProcessWindowStation();
    return station &&
           GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr) &&
           (flags.dwFlags & WSF_VISIBLE);
}

} // namespace

// A window program started from a terminal has no handles of its own: it
// takes the console of the program that started it, once for both streams,
// where Windows can attach one (from XP on; on 2000 only redirected output
// reaches the terminal).
HANDLE StandardStreams::Inherited(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    if (Usable(handle))
        return handle;
    static HANDLE console = [] {
        if (!BindAttachConsole()(ATTACH_PARENT_PROCESS))
            return INVALID_HANDLE_VALUE;
        return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    }();
    return console;
}

StandardStreams::StandardStreams()
    : out_(Inherited(STD_OUTPUT_HANDLE)), err_(Inherited(STD_ERROR_HANDLE)) {}

StandardStreams::Stream::Stream(HANDLE handle)
    : Handle(handle), IsConsole(IsConsoleHandle(handle)), Encoder(Utf8ToAnsiExactly) {}

void StandardStreams::Stream::WriteText(std::string_view text) {
    if (IsConsole)
        ShowOnConsole(text);
    else
        WriteBytes(Encoder.Encode(text));
}

void StandardStreams::Stream::WriteBytes(std::string_view bytes) const {
    if (!Usable(Handle) || bytes.empty())
        return;
    DWORD written = 0;
    WriteFile(Handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void StandardStreams::Stream::ShowOnConsole(std::string_view text) const {
    std::wstring wide = Utf8ToWide(text);
    DWORD written = 0;
    WriteConsoleW(Handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

void StandardStreams::WriteOutUtf8(std::string_view text) {
    if (out_.IsConsole)
        out_.ShowOnConsole(text);
    else
        out_.WriteBytes(text);
}

void StandardStreams::ReportError(std::string_view text, std::string_view caption) {
    if (Usable(err_.Handle))
        WriteErr(text);
    else if (UserCanSeeWindows())
        MessageBoxW(nullptr, Utf8ToWide(text).c_str(), Utf8ToWide(caption).c_str(),
                    MB_OK | MB_ICONERROR);
}

int StandardStreams::ErrConsoleWidth() const {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!err_.IsConsole || !GetConsoleScreenBufferInfo(err_.Handle, &info))
        return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

} // namespace quorvex::win32
