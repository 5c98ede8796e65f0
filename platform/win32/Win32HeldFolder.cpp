#include "platform/win32/Win32HeldFolder.h"

#include "platform/win32/ChangeFailure.h"
#include "platform/win32/FolderListing.h"
#include "platform/win32/FreshNames.h"
#include "platform/win32/HandleChanges.h"
#include "platform/win32/HandleCopy.h"
#include "platform/win32/HeldFolders.h"
#include "platform/win32/LongPath.h"
#include "platform/win32/NewerCalls.h"
#include "platform/win32/OpenInFolder.h"
#include "platform/win32/SecurityReadings.h"
#include "platform/win32/WideText.h"

#include <cstdint>
#include <cstring>

namespace quorvex::win32 {

namespace {

// Reading or listing access makes the share mode count (see HeldFolders).
constexpr DWORD HoldingAccess = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL;
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The owner, group and access list, read through the open handle.
SecurityReading SecurityOf(HANDLE item, DWORD attributes) {
    return ReadingOf(attributes, [item](void* buffer, DWORD size, DWORD* needed) {
        return GetKernelObjectSecurity(item, DescriptorParts, buffer, size, needed);
    });
}

// The owner where this user may give it, and the access list as it was.
bool GiveDescriptor(HANDLE item, std::string_view descriptor) {
    std::vector<std::uint64_t> buffer(descriptor.size() / 8 + 1);
    std::memcpy(buffer.data(), descriptor.data(), descriptor.size());
    constexpr SECURITY_INFORMATION dacl = DACL_SECURITY_INFORMATION;
    return SetKernelObjectSecurity(item, OWNER_SECURITY_INFORMATION | dacl, buffer.data()) ||
           SetKernelObjectSecurity(item, dacl, buffer.data());
}

FileIdentity IdentityOf(HANDLE item) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(item, &info))
        return {0, 0, false};
    return {info.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// A file on another volume: copied into the target folder, then the
// original deleted through its handle.
DWORD CopyThenDelete(HANDLE folder, std::wstring_view name, HANDLE item, HANDLE target,
                     std::wstring_view targetName) {
    FileHandle copy;
    if (DWORD copied = CopyBetweenFolders(folder, name, target, targetName, copy))
        return copied;
    const DWORD deleted = DeleteWhenClosed(item);
    if (deleted != ERROR_SUCCESS)
        DeleteWhenClosed(copy.Get());
    return deleted;
}

} // namespace

HeldFolderResult Win32HeldFolder::Hold(std::wstring_view path) {
    const std::wstring full(path);
    std::wstring root = ParentOf(full);
    while (!root.empty() && ParentOf(root) != root && !ParentOf(root).empty())
        root = ParentOf(root);
    if (root.empty())
        root = full;
    FileHandle handle(CreateFileW(
        root.c_str(), HoldingAccess, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const DWORD error = handle ? ERROR_SUCCESS : GetLastError();
    HeldFolderResult held = Win32HeldFolder().Add(std::move(handle), root, error);
    // Each folder below the root, opened inside the one above it.
    std::size_t start = root.size();
    while (held.Folder && start < full.size()) {
        std::size_t end = full.find(L'\\', start);
        if (end == std::wstring::npos)
            end = full.size();
        if (end > start)
            held = held.Folder->Hold(WideToUtf8(full.substr(start, end - start)));
        start = end + 1;
    }
    return held;
}

HeldFolderResult Win32HeldFolder::Add(FileHandle folder, std::wstring longPath,
                                      DWORD openError) && {
    HeldFolderResult held;
    const std::string path = WideToUtf8(WithoutLongPrefix(longPath));
    if (!folder) {
        held.Missing = IsMissing(openError);
        held.Failure = FailureOf(openError);
        return held;
    }
    const DWORD attributes = CheckedAttributes(folder.Get(), longPath);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        held.Failure = LastFailure();
        return held;
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        held.Link = path;
        return held;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        held.Failure = ChangeResult::Failed(SurvivalReason::Other);
        return held;
    }
    way_.push_back({path, {}, {}});
    attributes_.push_back(attributes);
    handles_.push_back(std::make_shared<const FileHandle>(std::move(folder)));
    longPaths_.push_back(std::move(longPath));
    held.Folder.reset(new Win32HeldFolder(std::move(*this)));
    return held;
}

HeldFolderResult Win32HeldFolder::Hold(std::string_view name) {
    const std::wstring wide = Utf8ToWide(name);
    FileHandle folder = OpenInFolder(
        Innermost(), wide,
        {HoldingAccess, FILE_SHARE_READ | FILE_SHARE_WRITE, OpenFolderOnly | OpenForBackup});
    const DWORD error = folder ? ERROR_SUCCESS : GetLastError();
    Win32HeldFolder next(*this);
    return std::move(next).Add(std::move(folder), ChildPath(longPaths_.back(), wide), error);
}

const std::vector<HeldFolder::Step>& Win32HeldFolder::Way() const {
    for (; secured_ < way_.size(); ++secured_) {
        way_[secured_].Identity = IdentityOf(handles_[secured_]->Get());
        way_[secured_].Security = SecurityOf(handles_[secured_]->Get(), attributes_[secured_]);
    }
    return way_;
}

HeldFolderResult Win32HeldFolder::Again() const {
    HeldFolderResult again;
    again.Folder.reset(new Win32HeldFolder(*this));
    return again;
}

HeldFolderResult KeptHeldFolders::Hold(std::wstring_view path) {
    std::wstring full(path);
    while (full.size() > 1 && full.back() == L'\\' && ParentOf(full) != full)
        full.pop_back();
    // The deepest folder kept on the way, and the names below it.
    std::vector<std::wstring> below;
    std::wstring folder = full;
    auto kept = kept_.find(folder);
    while (kept == kept_.end()) {
        const std::wstring parent = ParentOf(folder);
        if (parent.empty() || parent == folder)
            break;
        below.emplace_back(LeafOf(folder));
        folder = parent;
        kept = kept_.find(folder);
    }
    if (kept == kept_.end()) {
        HeldFolderResult root = Win32HeldFolder::Hold(folder);
        if (!root.Folder)
            return root;
        kept = kept_.emplace(folder, std::move(root.Folder)).first;
    }
    for (auto name = below.rbegin(); name != below.rend(); ++name) {
        HeldFolderResult next = kept->second->Hold(WideToUtf8(*name));
        if (!next.Folder)
            return next;
        folder = ChildPath(folder, *name);
        kept = kept_.emplace(folder, std::move(next.Folder)).first;
    }
    return static_cast<const Win32HeldFolder&>(*kept->second).Again();
}

SecurityReading Win32HeldFolder::Look(std::string_view name) {
    const std::wstring wide = Utf8ToWide(name);
    FileHandle entry = OpenInFolder(Innermost(), wide,
                                    {FILE_READ_ATTRIBUTES | READ_CONTROL, ShareAll, OpenForBackup});
    if (!entry) {
        SecurityReading reading;
        if (!IsMissing(GetLastError()))
            reading.Status = SecurityReading::State::Unreadable;
        return reading;
    }
    const DWORD attributes = CheckedAttributes(entry.Get(), ChildPath(longPaths_.back(), wide));
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {SecurityReading::State::Unreadable, false, false, {}};
    SecurityReading reading = SecurityOf(entry.Get(), attributes);
    if (LARGE_INTEGER size{};
        !(attributes & FILE_ATTRIBUTE_DIRECTORY) && GetFileSizeEx(entry.Get(), &size))
        reading.Bytes = static_cast<std::uint64_t>(size.QuadPart);
    return reading;
}

ChangeResult Win32HeldFolder::OpenToChange(std::wstring_view name, DWORD access, FileHandle& entry,
                                           DWORD& attributes,
                                           BY_HANDLE_FILE_INFORMATION* read) const {
    entry =
        OpenInFolder(Innermost(), name, {access | FILE_READ_ATTRIBUTES, ShareAll, OpenForBackup});
    if (!entry)
        return LastFailure();
    attributes = CheckedAttributes(entry.Get(), ChildPath(longPaths_.back(), name), read);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return LastFailure();
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return ChangeResult::Failed(SurvivalReason::LinkNotRemovable);
    return ChangeResult::Done();
}

// Listed by the held folder's path: every folder on it is held, and each
// name listed is opened inside the held folder again.
std::optional<std::vector<std::string>> Win32HeldFolder::Names() {
    const std::optional<std::vector<ListedEntry>> listed = ListFolder(longPaths_.back());
    if (!listed)
        return std::nullopt;
    std::vector<std::string> names;
    for (const ListedEntry& entry : *listed)
        names.push_back(WideToUtf8(entry.Name));
    return names;
}

ChangeResult Win32HeldFolder::Permit(std::string_view name, std::string_view descriptor) {
    FileHandle entry;
    DWORD attributes = 0;
    BY_HANDLE_FILE_INFORMATION info;
    if (ChangeResult opened = OpenToChange(Utf8ToWide(name), WRITE_DAC | WRITE_OWNER | READ_CONTROL,
                                           entry, attributes, &info);
        !opened)
        return opened;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) && info.nNumberOfLinks != 1)
        return ChangeResult::Failed(SurvivalReason::Other);
    return ResultOf(GiveDescriptor(entry.Get(), descriptor));
}

HeldFileReading Win32HeldFolder::Read(std::string_view name, std::size_t limit) {
    HeldFileReading reading;
    const std::wstring wide = Utf8ToWide(name);
    FileHandle file = OpenInFolder(Innermost(), wide,
                                   {GENERIC_READ | READ_CONTROL, FILE_SHARE_READ, OpenFileOnly});
    if (!file) {
        if (!IsMissing(GetLastError()))
            reading.Security.Status = SecurityReading::State::Unreadable;
        return reading;
    }
    const DWORD attributes = CheckedAttributes(file.Get(), ChildPath(longPaths_.back(), wide));
    reading.Security =
        SecurityOf(file.Get(), attributes == INVALID_FILE_ATTRIBUTES ? 0 : attributes);
    LARGE_INTEGER size{};
    if (reading.Security.ReparsePoint || !GetFileSizeEx(file.Get(), &size))
        return reading;
    reading.TooLarge = static_cast<std::uint64_t>(size.QuadPart) > limit;
    std::string bytes;
    if (!reading.TooLarge && ReadAllFromStart(file.Get(), bytes) && bytes.size() <= limit)
        reading.Bytes = std::move(bytes);
    return reading;
}

ChangeResult Win32HeldFolder::MoveTo(std::string_view name, HeldFolder& target,
                                     std::string_view targetName, std::string_view descriptor) {
    const std::wstring wide = Utf8ToWide(name);
    const DWORD permit = descriptor.empty() ? 0 : WRITE_DAC | WRITE_OWNER;
    FileHandle item;
    DWORD attributes = 0;
    // Measured: Wine renames what a host link leads to, not the link.
    if (ChangeResult opened = OpenToChange(wide, DELETE | permit, item, attributes); !opened)
        return opened;
    if (!descriptor.empty())
        GiveDescriptor(item.Get(), descriptor);
    const HANDLE into = static_cast<Win32HeldFolder&>(target).Innermost();
    const std::wstring newName = Utf8ToWide(targetName);
    DWORD error = RenameIntoFolder(item.Get(), into, newName, false);
    if (error == ERROR_NOT_SAME_DEVICE && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        error = CopyThenDelete(Innermost(), wide, item.Get(), into, newName);
    else if (error == ERROR_NOT_SAME_DEVICE)
        return ChangeResult::Failed(
            SurvivalReason::NotSaved); // a tree moves only within its volume
    return ResultOfError(error);
}

namespace {

// Whether the open item lies in this held folder by the path its
// handle ends at. Measured, Wine 8: a host link to a file reads as a plain
// file, and deleting it deletes what it leads to; its handle's final path
// names that.
bool EndsInFolder(HANDLE item, HANDLE folder) {
    static const FinalPathNameCall finalPath = BindFinalPathNameByHandle();
    std::wstring path(32768, L'\0');
    const DWORD length = finalPath(item, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0 || length >= path.size())
        return false;
    path.resize(length);
    FileHandle parent(CreateFileW(ParentOf(path).c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return parent && IdentityOf(parent.Get()) == IdentityOf(folder);
}

} // namespace

ChangeResult Win32HeldFolder::Delete(std::string_view name) {
    FileHandle item;
    DWORD attributes = 0;
    // A link, a host link under Wine included, is refused here: its target is
    // never reached.
    if (ChangeResult opened =
            OpenToChange(Utf8ToWide(name), DELETE | FILE_WRITE_ATTRIBUTES, item, attributes);
        !opened)
        return opened;
    if (RunningUnderWine() && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        !EndsInFolder(item.Get(), Innermost()))
        return ChangeResult::Failed(SurvivalReason::LinkNotRemovable);
    // A read-only file cannot be marked for deletion.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        if (const DWORD error = SetAttributesOf(item.Get(), attributes & ~FILE_ATTRIBUTE_READONLY);
            error != ERROR_SUCCESS)
            return FailureOf(error);
    return ResultOfError(DeleteWhenClosed(item.Get()));
}

} // namespace quorvex::win32
