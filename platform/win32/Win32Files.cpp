#include "platform/win32/ChangeFailure.h"
#include "platform/win32/FreshNames.h"
#include "platform/win32/GrowingBuffer.h"
#include "platform/win32/HandleChanges.h"
#include "platform/win32/HeldFolders.h"
#include "platform/win32/LongPath.h"
#include "platform/win32/OpenInFolder.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32SystemServices.h"

namespace quorvex {

namespace {

std::string WithoutTrailingBackslash(std::wstring path) {
    if (!path.empty() && path.back() == L'\\')
        path.pop_back();
    return win32::WideToUtf8(path);
}

DWORD AttributesOf(std::string_view path) {
    return GetFileAttributesW(win32::ToLongPath(path).c_str());
}

} // namespace

std::string Win32SystemServices::SystemDirectory() {
    return WithoutTrailingBackslash(win32::FillGrowingBuffer(
        [](wchar_t* buffer, DWORD size) { return GetSystemDirectoryW(buffer, size); }));
}

std::string Win32SystemServices::WindowsDirectory() {
    return WithoutTrailingBackslash(win32::FillGrowingBuffer(
        [](wchar_t* buffer, DWORD size) { return GetWindowsDirectoryW(buffer, size); }));
}

bool Win32SystemServices::FileExists(std::string_view path) {
    DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32SystemServices::DirectoryExists(std::string_view path) {
    DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

// Deleted through a handle opened inside its held folder, never following a
// link at the name: a link goes itself, what it leads to stays.
ChangeResult DeleteInHeldFolder(std::string_view path, ULONG kind, win32::HeldChains* shared) {
    const std::wstring full = win32::ToLongPath(path);
    win32::HeldFolders way(win32::ParentOf(full), shared);
    if (!way)
        return win32::Refusal(way);
    win32::FileHandle entry = win32::OpenInFolder(
        way.Innermost(), win32::LeafOf(full),
        {DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
         kind | win32::OpenForBackup});
    if (!entry)
        return win32::LastFailure();
    const DWORD attributes = win32::CheckedAttributes(entry.Get(), full);
    // Measured, Wine 8: deleting a host link deletes what it leads to.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && win32::RunningUnderWine())
        return ChangeResult::Failed(SurvivalReason::LinkNotRemovable);
    const DWORD error = win32::DeleteWhenClosed(entry.Get());
    return win32::ResultOfError(error);
}

} // namespace

ChangeResult Win32SystemServices::DeleteFile(std::string_view path) {
    return DeleteInHeldFolder(path, win32::OpenFileOnly, Chains());
}

ChangeResult Win32SystemServices::RemoveDirectory(std::string_view path) {
    LetGoOfSharedFolders(); // the folder may be one of them
    return DeleteInHeldFolder(path, win32::OpenFolderOnly, nullptr);
}

std::string Win32SystemServices::ExecutablePath() {
    return win32::WideToUtf8(win32::WithoutLongPrefix(win32::FillGrowingBuffer(
        [](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); })));
}

std::string Win32SystemServices::FullPath(std::string_view fileName) {
    std::wstring name = win32::Utf8ToWide(fileName);
    return win32::WideToUtf8(
        win32::WithoutLongPrefix(win32::FillGrowingBuffer([&](wchar_t* buffer, DWORD size) {
            return GetFullPathNameW(name.c_str(), size, buffer, nullptr);
        })));
}

} // namespace quorvex
