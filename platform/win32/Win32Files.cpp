#include "platform/win32/ChangeFailure.h"
#include "platform/win32/GrowingBuffer.h"
#include "platform/win32/LongPath.h"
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

ChangeResult Win32SystemServices::DeleteFile(std::string_view path) {
    return win32::ResultOf(DeleteFileW(win32::ToLongPath(path).c_str()));
}

ChangeResult Win32SystemServices::RemoveDirectory(std::string_view path) {
    return win32::ResultOf(RemoveDirectoryW(win32::ToLongPath(path).c_str()));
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
