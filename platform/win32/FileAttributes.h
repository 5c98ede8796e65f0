#pragma once
// The attributes spyware sets on its files to resist deletion.
#include "platform/win32/WinApi.h"

#include <string>

namespace quorvex::win32 {

constexpr DWORD ProtectingAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// Read-only files cannot be deleted (on Windows and under Wine, measured).
inline void ClearAttributes(const std::wstring& path, DWORD attributes, DWORD cleared) {
    DWORD kept = attributes & ~(cleared | FILE_ATTRIBUTE_DIRECTORY);
    SetFileAttributesW(path.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL);
}

} // namespace quorvex::win32
