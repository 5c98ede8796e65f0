// Moving into the backup and back, the files the backup writes, and removal
// at the next start of Windows.
#include "platform/win32/ChangeFailure.h"
#include "platform/win32/GrowingBuffer.h"
#include "platform/win32/Handles.h"
#include "platform/win32/LongPath.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32SystemServices.h"

#include <shlobj.h>

#include <vector>

namespace quorvex {

namespace {

using win32::LastReason;

std::optional<std::string> ReadAll(const std::wstring& path, DWORD share) {
    win32::FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file)
        return std::nullopt;
    std::string bytes;
    std::vector<char> buffer(65536);
    for (DWORD read = 0;; bytes.append(buffer.data(), read)) {
        if (!ReadFile(file.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr))
            return std::nullopt;
        if (read == 0)
            return bytes;
    }
}

// A file that another program holds open may still be read when it allows
// others to read and write it.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Every byte written and flushed to the disk.
bool WriteAllFlushed(HANDLE file, std::string_view bytes) {
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size() && FlushFileBuffers(file);
}

bool SameBytes(const std::wstring& a, const std::wstring& b) {
    auto first = ReadAll(a, ShareAll);
    auto second = ReadAll(b, ShareAll);
    return first && second && *first == *second;
}

} // namespace

bool Win32SystemServices::WriteBinaryFile(std::string_view path, std::string_view bytes) {
    win32::FileHandle file(CreateFileW(win32::ToLongPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    return WriteAllFlushed(file.Get(), bytes);
}

ChangeResult Win32SystemServices::ReplaceWholeFile(std::string_view path, std::string_view bytes) {
    std::wstring target = win32::ToLongPath(path);
    std::wstring fresh = target + L".new";
    win32::FileHandle file(CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return LastReason();
    bool complete = WriteAllFlushed(file.Get(), bytes);
    SurvivalReason reason = complete ? SurvivalReason::None : LastReason();
    file.Reset();
    if (complete && MoveFileExW(fresh.c_str(), target.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    if (complete)
        reason = LastReason();
    DeleteFileW(fresh.c_str());
    return reason == SurvivalReason::None ? SurvivalReason::Other : reason;
}

std::optional<std::string> Win32SystemServices::ReadBinaryFile(std::string_view path) {
    return ReadAll(win32::ToLongPath(path), FILE_SHARE_READ);
}

bool Win32SystemServices::CreateFolder(std::string_view path) {
    std::wstring full = win32::ToLongPath(path);
    // Each folder from the top down; those that exist (the drive, the share)
    // answer with an error that tells nothing, so only the last one counts.
    for (std::size_t slash = full.find(L'\\', 4); slash != std::wstring::npos;
         slash = full.find(L'\\', slash + 1))
        CreateDirectoryW(full.substr(0, slash).c_str(), nullptr);
    CreateDirectoryW(full.c_str(), nullptr);
    DWORD attributes = GetFileAttributesW(full.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

ChangeResult Win32SystemServices::MovePath(std::string_view from, std::string_view to) {
    std::wstring source = win32::ToLongPath(from);
    std::wstring target = win32::ToLongPath(to);
    DWORD attributes = GetFileAttributesW(source.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return LastReason();
    // Measured: Wine's MoveFileEx on a folder link moved the folder it led to.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return SurvivalReason::LinkNotRemovable;
    // No flag lets the rename replace anything.
    if (MoveFileExW(source.c_str(), target.c_str(), 0))
        return true;
    if (GetLastError() != ERROR_NOT_SAME_DEVICE)
        return LastReason();
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return SurvivalReason::NotSaved; // a tree moves only within its volume
    if (ChangeResult copied = CopyFileVerified(from, to); !copied)
        return copied;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(source.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (DeleteFileW(source.c_str()))
        return true;
    SurvivalReason reason = LastReason();
    SetFileAttributesW(source.c_str(), attributes);
    DeleteFileW(target.c_str());
    return reason;
}

ChangeResult Win32SystemServices::CopyFileVerified(std::string_view from, std::string_view to) {
    std::wstring source = win32::ToLongPath(from);
    std::wstring target = win32::ToLongPath(to);
    auto bytes = ReadAll(source, ShareAll);
    if (!bytes)
        return LastReason();
    // Copied by hand: CopyFile refuses files that another program opened
    // without sharing them for writing, though they can be read.
    win32::FileHandle file(CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return LastReason();
    bool complete = WriteAllFlushed(file.Get(), *bytes);
    file.Reset();
    if (!complete || !SameBytes(source, target)) {
        DeleteFileW(target.c_str());
        return SurvivalReason::NotSaved;
    }
    DWORD attributes = GetFileAttributesW(source.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesW(target.c_str(), attributes & ~FILE_ATTRIBUTE_DIRECTORY);
    return true;
}

ChangeResult Win32SystemServices::DeleteAtRestart(std::string_view path) {
    // Measured: Wine writes PendingFileRenameOperations too, and its
    // "wineboot -r" carries it out.
    if (MoveFileExW(win32::ToLongPath(path).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT))
        return true;
    return LastReason();
}

std::string Win32SystemServices::CommonAppDataDirectory() {
    // CSIDL_COMMON_APPDATA: ProgramData, or All Users' Application Data on XP.
    wchar_t folder[MAX_PATH];
    if (SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) !=
        S_OK)
        return WindowsDirectory().substr(0, 2) + "\\ProgramData";
    return win32::WideToUtf8(folder);
}

} // namespace quorvex
