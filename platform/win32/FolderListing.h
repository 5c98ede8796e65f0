#pragma once
// A folder's entries, listed by the folder's long path.
#include "platform/win32/WinApi.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvex::win32 {

struct ListedEntry {
    std::wstring Name;
    DWORD Attributes = 0;
};

// Every entry but "." and "..", listed in full before the caller acts on
// any; nullopt when the folder cannot be listed.
std::optional<std::vector<ListedEntry>> ListFolder(const std::wstring& folder);

} // namespace quorvex::win32
