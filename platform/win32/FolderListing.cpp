#include "platform/win32/FolderListing.h"

#include "platform/win32/Handles.h"
#include "platform/win32/HeldFolders.h"

namespace quorvex::win32 {

// The standard level: Windows before 7 refuses the basic one.
std::optional<std::vector<ListedEntry>> ListFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    FindHandle find(FindFirstFileExW(ChildPath(folder, L"*").c_str(), FindExInfoStandard, &found,
                                     FindExSearchNameMatch, nullptr, 0));
    if (!find)
        return std::nullopt;
    std::vector<ListedEntry> entries;
    do {
        if (std::wstring_view name = found.cFileName; name != L"." && name != L"..")
            entries.push_back({std::wstring(name), found.dwFileAttributes});
    } while (FindNextFileW(find.Get(), &found));
    return entries;
}

} // namespace quorvex::win32
