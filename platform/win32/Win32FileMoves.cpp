// Moving into the backup and back, and the files the backup writes.
#include "platform/win32/ChangeFailure.h"
#include "platform/win32/GrowingBuffer.h"
#include "platform/win32/HandleChanges.h"
#include "platform/win32/Handles.h"
#include "platform/win32/HeldFolders.h"
#include "platform/win32/LongPath.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32SystemServices.h"

#include <shlobj.h>

#include <vector>

namespace quorvex {

namespace {

using win32::LastReason;
using win32::Refusal;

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

ChangeResult Win32SystemServices::WriteBinaryFile(std::string_view path, std::string_view bytes) {
    return ReplaceWholeFile(path, bytes);
}

ChangeResult Win32SystemServices::ReplaceWholeFile(std::string_view path, std::string_view bytes) {
    const std::wstring target = win32::ToLongPath(path);
    win32::HeldFolders way(win32::ParentOf(target));
    if (!way)
        return Refusal(way);
    const std::wstring freshName = std::wstring(win32::LeafOf(target)) + L".new";
    const std::wstring freshPath = win32::ChildPath(win32::ParentOf(target), freshName);
    // Made new, so that nothing there (a link above all) is opened; what a
    // run cut short left there goes first, a link as itself.
    win32::FileHandle file;
    for (int attempt = 0; attempt < 2 && !file; ++attempt) {
        file.Reset(CreateFileW(freshPath.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file && GetLastError() == ERROR_FILE_EXISTS)
            DeleteFileW(freshPath.c_str());
    }
    if (!file)
        return LastReason();
    PauseWhileHeld();
    if (!WriteAllFlushed(file.Get(), bytes)) {
        SurvivalReason reason = LastReason();
        win32::DeleteWhenClosed(file.Get());
        return reason;
    }
    // Renamed through its handle into the held folder, over whatever the
    // target's name holds: a link there is replaced as a name.
    if (DWORD error =
            win32::RenameIntoFolder(file.Get(), way.Innermost(), win32::LeafOf(target), true)) {
        win32::DeleteWhenClosed(file.Get());
        return win32::ReasonOf(error);
    }
    return true;
}

std::string Win32SystemServices::LinkedFolderOnWay(std::string_view path) {
    win32::HeldFolders way(win32::ParentOf(win32::ToLongPath(path)));
    return way.Status() == win32::HeldFolders::State::Link ? win32::WideToUtf8(way.Link())
                                                           : std::string();
}

std::optional<std::string> Win32SystemServices::ReadBinaryFile(std::string_view path) {
    return ReadAll(win32::ToLongPath(path), FILE_SHARE_READ);
}

ChangeResult Win32SystemServices::CreateFolder(std::string_view path) {
    const std::wstring full = win32::ToLongPath(path);
    std::vector<std::wstring> missing;
    for (std::wstring folder = full;
         GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES;) {
        missing.push_back(folder);
        std::wstring parent = win32::ParentOf(folder);
        if (parent.empty() || parent == folder)
            break;
        folder = std::move(parent);
    }
    // From the top down, each made inside its parent held: never through a
    // link, nor in a parent swapped meanwhile.
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
        win32::HeldFolders way(win32::ParentOf(*folder));
        if (!way)
            return Refusal(way);
        if (!CreateDirectoryW(folder->c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return LastReason();
    }
    if (win32::HeldFolders made(full); !made)
        return Refusal(made);
    return true;
}

ChangeResult Win32SystemServices::MovePath(std::string_view from, std::string_view to) {
    const std::wstring source = win32::ToLongPath(from);
    const std::wstring target = win32::ToLongPath(to);
    win32::HeldFolders sourceWay(win32::ParentOf(source));
    if (!sourceWay)
        return Refusal(sourceWay);
    win32::HeldFolders targetWay(win32::ParentOf(target));
    if (!targetWay)
        return Refusal(targetWay);
    // The item itself, checked and moved through one handle.
    win32::FileHandle item(CreateFileW(
        source.c_str(), DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, ShareAll, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!item)
        return LastReason();
    const DWORD attributes = win32::CheckedAttributes(item.Get(), source);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return LastReason();
    // Measured: Wine's MoveFileEx on a folder link moved the folder it led to.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return SurvivalReason::LinkNotRemovable;
    PauseWhileHeld();
    // Nothing is replaced.
    const DWORD error =
        win32::RenameIntoFolder(item.Get(), targetWay.Innermost(), win32::LeafOf(target), false);
    if (error == ERROR_SUCCESS)
        return true;
    if (error != ERROR_NOT_SAME_DEVICE)
        return win32::ReasonOf(error);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return SurvivalReason::NotSaved; // a tree moves only within its volume
    if (ChangeResult copied = CopyFileVerified(from, to); !copied)
        return copied;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(source.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    const DWORD deleted = win32::DeleteWhenClosed(item.Get());
    if (deleted == ERROR_SUCCESS)
        return true;
    const SurvivalReason reason = win32::ReasonOf(deleted);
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

std::string Win32SystemServices::CommonAppDataDirectory() {
    // CSIDL_COMMON_APPDATA: ProgramData, or All Users' Application Data on XP.
    wchar_t folder[MAX_PATH];
    if (SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) !=
        S_OK)
        return WindowsDirectory().substr(0, 2) + "\\ProgramData";
    return win32::WideToUtf8(folder);
}

} // namespace quorvex
