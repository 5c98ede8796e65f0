#include "platform/win32/HeldFolders.h"

#include "platform/win32/LateBound.h"
#include "platform/win32/LongPath.h"
#include "platform/win32/OpenInFolder.h"

#include <winternl.h>

namespace quorvex::win32 {

namespace {

constexpr std::wstring_view LongUncPrefix = L"\\\\?\\UNC\\";

// Where the first name below the root starts: after "\\?\C:\", or after
// "\\?\UNC\server\share\".
std::size_t BelowRoot(std::wstring_view path) {
    if (path.starts_with(LongUncPrefix)) {
        const std::size_t share = path.find(L'\\', LongUncPrefix.size());
        const std::size_t below =
            share == std::wstring_view::npos ? share : path.find(L'\\', share + 1);
        return below == std::wstring_view::npos ? path.size() : below + 1;
    }
    const std::size_t root = path.find(L'\\', 4);
    return root == std::wstring_view::npos ? path.size() : root + 1;
}

// Reading or listing access makes the share mode count: a handle opened for
// its attributes alone leaves others free to open the folder for deletion.
constexpr DWORD HoldingAccess = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

using QueryInformationCall = LONG(NTAPI*)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG, ULONG);
constexpr ULONG AttributeTagInformation = 35; // FileAttributeTagInformation, as Windows 2000 has it
struct AttributeTag {
    ULONG Attributes;
    ULONG ReparseTag;
};

} // namespace

HANDLE HeldChains::Find(const std::wstring& folder) const {
    const auto kept = kept_.find(folder);
    return kept == kept_.end() ? nullptr : kept->second.Get();
}

void HeldChains::Keep(const std::wstring& folder, FileHandle handle) {
    kept_[folder] = std::move(handle);
}

HeldFolders::HeldFolders(std::wstring_view folder, HeldChains* shared) : shared_(shared) {
    std::wstring path(folder);
    while (path.size() > BelowRoot(path) && path.back() == L'\\')
        path.pop_back();
    std::size_t end = BelowRoot(path);
    if (!HoldOne(path.substr(0, end)))
        return;
    while (end < path.size()) {
        end = path.find(L'\\', end + 1);
        if (end == std::wstring::npos)
            end = path.size();
        if (!HoldOne(path.substr(0, end)))
            return;
    }
}

bool HeldFolders::HoldOne(const std::wstring& folder) {
    // Kept only below kept folders: all above one are held as long as it is.
    if (HANDLE kept = shared_ ? shared_->Find(folder) : nullptr) {
        innermost_ = kept;
        return true;
    }
    // Below the root, opened inside the folder held above it.
    FileHandle handle =
        innermost_
            ? OpenInFolder(innermost_, LeafOf(folder),
                           {HoldingAccess, FILE_SHARE_READ | FILE_SHARE_WRITE, OpenForBackup})
            : OpenToHold(folder);
    if (!handle) {
        error_ = GetLastError();
        state_ = State::Failed;
        return false;
    }
    const DWORD attributes = CheckedAttributes(handle.Get(), folder);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error_ = GetLastError();
        state_ = State::Failed;
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        link_ = WithoutLongPrefix(folder);
        state_ = State::Link;
        return false;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error_ = ERROR_DIRECTORY;
        state_ = State::Failed;
        return false;
    }
    innermost_ = handle.Get();
    if (shared_)
        shared_->Keep(folder, std::move(handle));
    else
        held_.push_back(std::move(handle));
    return true;
}

FileHandle MakeFolderToHold(HANDLE folder, std::wstring_view name) {
    return OpenInFolder(
        folder, name,
        {HoldingAccess, FILE_SHARE_READ | FILE_SHARE_WRITE, OpenForBackup | OpenFolderOnly, true});
}

FileHandle OpenToHold(const std::wstring& folder) {
    return FileHandle(CreateFileW(
        folder.c_str(), HoldingAccess, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// Measured, Wine 8:
// GetFileInformationByHandle also asks for the volume's serial number, which
// costs 0.23 ms a call; this read costs 0.002 ms.
DWORD HandleAttributes(HANDLE item) {
    static const auto query = LookUp<QueryInformationCall>(L"ntdll.dll", "NtQueryInformationFile");
    AttributeTag tag{};
    IO_STATUS_BLOCK status{};
    if (query && query(item, &status, &tag, sizeof tag, AttributeTagInformation) >= 0)
        return tag.Attributes;
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileInformationByHandle(item, &info) ? info.dwFileAttributes
                                                   : INVALID_FILE_ATTRIBUTES;
}

DWORD CheckedAttributes(HANDLE item, const std::wstring& path, BY_HANDLE_FILE_INFORMATION* read) {
    const DWORD held = read ? (GetFileInformationByHandle(item, read) ? read->dwFileAttributes
                                                                      : INVALID_FILE_ATTRIBUTES)
                            : HandleAttributes(item);
    if (held == INVALID_FILE_ATTRIBUTES)
        return held;
    // Measured, Wine 8: a handle on a host link to a folder reads as the
    // folder it leads to (0x10); only its name reads as a link (0x410), and
    // only by its whole path: read inside the folder held above it
    // (NtQueryAttributesFile with that folder as the root), it reads 0x10.
    const DWORD named = GetFileAttributesW(path.c_str());
    return held | (named == INVALID_FILE_ATTRIBUTES ? 0 : named);
}

std::wstring ParentOf(std::wstring_view path) {
    const std::size_t slash = path.rfind(L'\\');
    if (slash == std::wstring_view::npos)
        return {};
    // The root keeps its backslash: "\\?\C:\".
    return std::wstring(path.substr(0, slash < BelowRoot(path) ? slash + 1 : slash));
}

std::wstring_view LeafOf(std::wstring_view path) {
    const std::size_t slash = path.rfind(L'\\');
    return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

std::wstring ChildPath(const std::wstring& folder, std::wstring_view name) {
    return folder.back() == L'\\' ? folder + std::wstring(name)
                                  : folder + L'\\' + std::wstring(name);
}

} // namespace quorvex::win32
