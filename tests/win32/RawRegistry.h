#pragma once
// Direct registry calls for the Windows tests, to plant and inspect keys and
// values beside the product's own registry code. Each call names the view
// (KEY_WOW64_32KEY or KEY_WOW64_64KEY) it works in.
#include "platform/win32/Handles.h"
#include "platform/win32/WinApi.h"

#include <cstddef>
#include <string>

namespace quorvex::rawregistry {

// 32-bit Windows has one registry view, which both flags name: what a test
// puts "in the 64-bit view" there is in the product's view.
inline bool HasTwoViews() {
    BOOL wow64 = FALSE;
    return sizeof(void*) == 8 || (IsWow64Process(GetCurrentProcess(), &wow64) && wow64);
}

// The key root\path opened with the given access and view; empty on failure.
inline win32::RegKey OpenKey(HKEY root, const std::wstring& path, REGSAM accessAndView) {
    win32::RegKey key;
    RegOpenKeyExW(root, path.c_str(), 0, accessAndView, key.Receive());
    return key;
}

// Opens root\path in the given view, creating what is missing.
inline win32::RegKey CreateKey(HKEY root, const std::wstring& path, REGSAM view) {
    win32::RegKey key;
    RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS | view,
                    nullptr, key.Receive(), nullptr);
    return key;
}

inline bool KeyExists(HKEY root, const std::wstring& path, REGSAM view) {
    return static_cast<bool>(OpenKey(root, path, KEY_READ | view));
}

inline bool ValueExists(HKEY root, const std::wstring& path, const wchar_t* name, REGSAM view) {
    const win32::RegKey key = OpenKey(root, path, KEY_READ | view);
    return key &&
           RegQueryValueExW(key.Get(), name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

inline void SetValue(HKEY key, const wchar_t* name, DWORD type, const void* data,
                     std::size_t size) {
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size));
}

inline void SetText(HKEY key, const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ) {
    SetValue(key, name, type, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

// Deletes root\path with all below it in the given view: the contents through
// a handle opened in that view, then the key itself.
// Under Wine a handle to HKEY_CLASSES_ROOT misses its 32-bit view (measured, Wine 8).
inline void DeleteTree(HKEY root, const std::wstring& path, REGSAM view) {
    if (const win32::RegKey key = OpenKey(root, path, KEY_ALL_ACCESS | view))
        RegDeleteTreeW(key.Get(), nullptr);
    RegDeleteKeyExW(root, path.c_str(), view, 0);
}

} // namespace quorvex::rawregistry
