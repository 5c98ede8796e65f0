#pragma once
// Real folder trees for the boot-drive stage under Wine (and Windows): files
// and folders made in the long-path form, folder links, and a folder shown as
// a drive of its own, so that the stage walks that tree and nothing else.
#include "platform/win32/Handles.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32SystemServices.h"
#include "platform/win32/WinApi.h"

#include <string>

namespace quorvex::winetree {

inline std::wstring LongForm(const std::string& path) {
    return L"\\\\?\\" + win32::Utf8ToWide(path);
}

inline bool MakeFolder(const std::string& path) {
    return CreateDirectoryW(LongForm(path).c_str(), nullptr) != 0;
}

inline bool MakeFile(const std::string& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    win32::FileHandle file(CreateFileW(LongForm(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_ALWAYS, attributes, nullptr));
    return static_cast<bool>(file);
}

inline DWORD RawAttributes(const std::string& path) {
    return GetFileAttributesW(LongForm(path).c_str());
}

inline bool IsFolderLink(const std::string& path) {
    const DWORD attributes = RawAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Under Wine, the host path of a Windows path; empty on Windows.
inline std::string HostPath(const std::string& path) {
    using UnixFileName = char*(CDECL*)(const wchar_t*);
    auto unixFileName = reinterpret_cast<UnixFileName>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixFileName)
        return {};
    char* name = unixFileName(win32::Utf8ToWide(path).c_str());
    if (!name)
        return {};
    std::string hostPath = name;
    HeapFree(GetProcessHeap(), 0, name);
    return hostPath;
}

inline bool UnderWine() {
    return !HostPath("C:\\").empty();
}

// Starts a host program under Wine, which runs host executables by path. The
// handle Wine gives back cannot be waited for (measured, Wine 8), so callers
// wait for the program's effect instead. The command line is split the
// Windows way.
inline void StartHostCommand(const std::string& program, const std::string& commandLine) {
    std::wstring line = win32::Utf8ToWide(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (CreateProcessW(win32::Utf8ToWide(program).c_str(), line.data(), nullptr, nullptr, FALSE, 0,
                       nullptr, nullptr, &startup, &info)) {
        win32::ProcessHandle process(info.hProcess);
        win32::ProcessHandle thread(info.hThread);
    }
}

// Polls until done() holds, for at most the given time.
template <typename Condition> bool WaitFor(Condition done, DWORD milliseconds = 10000) {
    for (const ULONGLONG end = GetTickCount64() + milliseconds;; Sleep(50)) {
        if (done())
            return true;
        if (GetTickCount64() > end)
            return false;
    }
}

inline std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A folder link at link to target. Wine's CreateSymbolicLinkW reports success
// and makes nothing (measured, Wine 8): there the link is a host symbolic
// link, which Wine lists as a folder with the reparse-point attribute.
inline bool MakeFolderLink(const std::string& link, const std::string& target) {
    if (UnderWine()) {
        const std::string parent = HostPath(link.substr(0, link.rfind('\\')));
        const std::string hostTarget = HostPath(target);
        if (parent.empty() || hostTarget.empty())
            return false;
        StartHostCommand("Z:\\bin\\ln",
                         "ln -s " + Quoted(hostTarget) + " " +
                             Quoted(parent + "/" + link.substr(link.rfind('\\') + 1)));
        return WaitFor([&] { return IsFolderLink(link); });
    }
    CreateSymbolicLinkW(win32::Utf8ToWide(link).c_str(), win32::Utf8ToWide(target).c_str(),
                        SYMBOLIC_LINK_FLAG_DIRECTORY | 0x2 /* unprivileged create */);
    return IsFolderLink(link);
}

// Deletes a scratch tree without following its links. Wine cannot remove its
// folder links, so there the host removes the tree (rm never follows links).
inline void RemoveTree(const std::string& path) {
    if (UnderWine()) {
        const std::string host = HostPath(path);
        if (!host.empty()) {
            StartHostCommand("Z:\\bin\\rm", "rm -rf " + Quoted(host));
            WaitFor([&] { return RawAttributes(path) == INVALID_FILE_ATTRIBUTES; }, 60000);
        }
        return;
    }
    Win32SystemServices().DeleteTree(path);
}

// Shows a folder as a drive of its own ("Q:"), for as long as the object
// lives. Wine takes its drives from the prefix's dosdevices folder, so there
// the drive is a host symbolic link; Wine rereads that folder at most once a
// second, hence the wait for the drive to answer.
class MappedDrive {
  public:
    explicit MappedDrive(const std::string& folder) {
        const DWORD used = GetLogicalDrives();
        char letter = 'Q';
        while (letter < 'Z' && (used & (1u << (letter - 'A'))))
            ++letter;
        const std::string drive = std::string(1, letter) + ":";
        if (UnderWine()) {
            std::string dosDevices = HostPath("C:\\"); // ".../dosdevices/c:/"
            dosDevices.resize(dosDevices.size() - 3);
            const std::string link = dosDevices + static_cast<char>(letter - 'A' + 'a') + ":";
            hostLink_ = link;
            StartHostCommand("Z:\\bin\\ln",
                             "ln -s " + Quoted(HostPath(folder)) + " " + Quoted(link));
        } else {
            if (!DefineDosDeviceW(0, win32::Utf8ToWide(drive).c_str(),
                                  win32::Utf8ToWide(folder).c_str()))
                return;
            defined_ = drive;
        }
        const std::wstring root = win32::Utf8ToWide(drive + "\\");
        if (WaitFor([&] { return GetFileAttributesW(root.c_str()) != INVALID_FILE_ATTRIBUTES; }))
            drive_ = drive;
    }
    ~MappedDrive() {
        if (!hostLink_.empty())
            StartHostCommand("Z:\\bin\\rm", "rm -f " + Quoted(hostLink_));
        if (!defined_.empty())
            DefineDosDeviceW(DDD_REMOVE_DEFINITION, win32::Utf8ToWide(defined_).c_str(), nullptr);
    }
    MappedDrive(const MappedDrive&) = delete;
    MappedDrive& operator=(const MappedDrive&) = delete;

    // "Q:", or empty when no drive could be made.
    const std::string& Drive() const { return drive_; }

  private:
    std::string drive_;
    std::string hostLink_;
    std::string defined_;
};

} // namespace quorvex::winetree
