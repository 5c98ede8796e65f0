#pragma once
// Calls that not every supported Windows has (the oldest is Windows 2000 for
// the 32-bit program) are looked up by name at run time, so the program still
// starts where they are missing and takes its fallback there.
#include "platform/win32/WinApi.h"

namespace quorvex::win32 {

// Finds a function a system library exports, by name or (through
// MAKEINTRESOURCEA) by ordinal; nullptr where it has none. Tests pass one
// that finds less than the system's to take the fallbacks.
using ExportFinder = FARPROC (*)(const wchar_t* library, const char* name);

// In the libraries the program has loaded; it never loads one.
inline FARPROC FindLoadedExport(const wchar_t* library, const char* name) {
    HMODULE loaded = GetModuleHandleW(library);
    return loaded ? GetProcAddress(loaded, name) : nullptr;
}

// The named function of a system library the program has loaded, or nullptr
// where this Windows lacks it.
template <typename Call>
Call LookUp(const wchar_t* library, const char* name, ExportFinder find = &FindLoadedExport) {
    // Through the generic function type, which converts to any other.
    return reinterpret_cast<Call>(reinterpret_cast<void (*)()>(find(library, name)));
}

} // namespace quorvex::win32
