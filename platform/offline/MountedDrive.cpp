// Finding a Windows path on the mounted drive: each part matched without
// regard to case, each folder opened from its open parent, and the folders
// of the last path kept open for the next.
#include "platform/offline/MountedDrive.h"

#include "engine/core/Text.h"
#include "engine/core/UnicodeCase.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace quorvex::offline {

MountedDrive::MountedDrive(std::string mountPoint, UniqueFd root, dev_t device)
    : mountPoint_(std::move(mountPoint)), root_(std::move(root)), device_(device) {}

std::unique_ptr<MountedDrive> MountedDrive::Open(const std::string& mountPoint) {
    // The mount point itself is the user's to name, a link to it included.
    UniqueFd root(open(mountPoint.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat status;
    if (!root || fstat(root.Get(), &status) != 0)
        return nullptr;
    std::string point = mountPoint;
    while (point.size() > 1 && point.back() == '/')
        point.pop_back();
    return std::unique_ptr<MountedDrive>(
        new MountedDrive(std::move(point), std::move(root), status.st_dev));
}

OrErrno<UniqueFd> MountedDrive::OpenRoot() const {
    UniqueFd root(fcntl(root_.Get(), F_DUPFD_CLOEXEC, 0));
    if (!root)
        return Errno::Now();
    return root;
}

bool MountedDrive::ReadOnly() const {
    struct statvfs status;
    return fstatvfs(root_.Get(), &status) == 0 && (status.f_flag & ST_RDONLY) != 0;
}

std::optional<std::vector<std::string>> MountedDrive::Parts(std::string_view path) const {
    if (ExtractFileDrive(path).empty() || !SameTextAscii(ExtractFileDrive(path), drive_))
        return std::nullopt;
    std::vector<std::string> parts;
    for (std::string_view part : SplitPath(path.substr(drive_.size()))) {
        if (part == "." || part == ".." || part.find('/') != std::string_view::npos)
            return std::nullopt;
        parts.emplace_back(part);
    }
    return parts;
}

namespace {

// A name of digits, spaces and signs only: no other name matches it without
// regard to case (no character beyond ASCII is upper-cased to one of these),
// so the folder need not be listed to know it is not there.
bool CaseCannotVary(std::string_view name) {
    return std::none_of(name.begin(), name.end(), [](char c) {
        const unsigned char unit = static_cast<unsigned char>(c);
        const unsigned char lower = unit | 0x20;
        return unit >= 0x80 || (lower >= 'a' && lower <= 'z');
    });
}

} // namespace

OrErrno<std::string> MountedDrive::MatchingName(int folder, const std::string& name) {
    if (CaseCannotVary(name))
        return Errno{ENOENT};
    Listing dir = ListingOf(folder);
    if (!dir)
        return Errno::Now();
    while (const dirent64* entry = dir.Next())
        if (SameTextUnicode(entry->d_name, name))
            return std::string(entry->d_name);
    return Errno{ENOENT};
}

OrErrno<MountedDrive::Entry> MountedDrive::Lookup(int folder, const std::string& name) {
    Entry entry{name, {}};
    if (fstatat(folder, name.c_str(), &entry.Status, AT_SYMLINK_NOFOLLOW) == 0)
        return entry;
    if (errno != ENOENT)
        return Errno::Now();
    OrErrno<std::string> real = MatchingName(folder, name);
    if (!real)
        return Errno{real.Error()};
    if (fstatat(folder, real->c_str(), &entry.Status, AT_SYMLINK_NOFOLLOW) != 0)
        return Errno::Now();
    entry.Name = std::move(*real);
    return entry;
}

std::string MountedDrive::FolderKey(const std::vector<std::string>& parts, std::size_t count) {
    std::string key;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            key += '\\';
        key += parts[i];
    }
    return key;
}

void MountedDrive::ShareOpenFolders(bool shared) {
    sharedLimit_ = 0;
    if (shared) {
        struct rlimit files {};
        sharedLimit_ = getrlimit(RLIMIT_NOFILE, &files) == 0 ? files.rlim_cur / 8 : 128;
    }
    KeepOpenOnly({}, 0);
}

void MountedDrive::KeepOpenOnly(const std::vector<std::string>& parts, std::size_t count) {
    if (open_.size() < sharedLimit_)
        return;
    std::map<std::string, OpenFolder> onTheWay;
    for (std::size_t i = 1; i <= count; ++i)
        if (auto kept = open_.find(FolderKey(parts, i)); kept != open_.end())
            onTheWay.insert(open_.extract(kept));
    open_ = std::move(onTheWay);
}

OrErrno<int> MountedDrive::OpenFolders(const std::vector<std::string>& parts, std::size_t count) {
    KeepOpenOnly(parts, count);
    int parent = root_.Get();
    std::string key;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            key += '\\';
        key += parts[i];
        // Only the folder asked for is read (listed, its security, flushed):
        // those above it serve the *at calls only.
        const bool readable = i + 1 == count;
        if (auto kept = open_.find(key); kept != open_.end()) {
            OpenFolder& folder = kept->second;
            if (readable && !folder.Readable) {
                UniqueFd itself(openat(folder.Fd.Get(), ".", FolderFlags));
                if (!itself)
                    return Errno::Now();
                folder.Fd = std::move(itself);
                folder.Readable = true;
            }
            parent = folder.Fd.Get();
            continue;
        }
        std::string name = parts[i];
        // The name as asked first: a walk asks for names as the listing gave them.
        UniqueFd fd = OpenFolderIn(parent, name, readable);
        if (!fd && errno == ENOENT) {
            OrErrno<std::string> real = MatchingName(parent, name);
            if (!real)
                return Errno{real.Error()};
            name = std::move(*real);
            fd = OpenFolderIn(parent, name, readable);
        }
        if (!fd)
            return Errno::Now(); // a link (O_NOFOLLOW) or no folder
        struct stat status;
        if (!FixedStatus(fd.Get(), status))
            return Errno::Now();
        if (status.st_dev != device_)
            return Errno{EXDEV}; // another file system
        parent = fd.Get();
        open_.emplace(key, OpenFolder{std::move(name), std::move(fd), readable});
    }
    return parent;
}

UniqueFd MountedDrive::OpenFolderIn(int parent, const std::string& name, bool readable) {
    if (!readable) {
        // Measured on ntfs-3g, a folder not looked up for a while: 0.03 ms
        // as a place, 0.065 ms opened to be read.
        UniqueFd place(openat(parent, name.c_str(), FolderPlaceFlags));
        if (place || errno == ENOENT)
            return place;
        // Why not, as opening it to be read says (ELOOP for a link).
    }
    return UniqueFd(openat(parent, name.c_str(), FolderFlags));
}

std::optional<MountedDrive::Entry> MountedDrive::Locate(std::string_view path) {
    std::optional<std::vector<std::string>> parts = Parts(path);
    if (!parts)
        return std::nullopt;
    if (parts->empty()) {
        Entry root{"", {}};
        if (fstat(root_.Get(), &root.Status) != 0)
            return std::nullopt;
        return root;
    }
    OrErrno<int> folder = OpenFolders(*parts, parts->size() - 1);
    if (!folder)
        return std::nullopt;
    OrErrno<Entry> entry = Lookup(*folder, parts->back());
    return entry ? std::optional<Entry>(std::move(*entry)) : std::nullopt;
}

OrErrno<MountedDrive::Located> MountedDrive::LocateEntry(std::string_view path) {
    std::optional<std::vector<std::string>> parts = Parts(path);
    if (!parts)
        return Errno{ENOENT};
    if (parts->empty())
        return Errno{EINVAL}; // never the drive itself
    OrErrno<int> folder = OpenFolders(*parts, parts->size() - 1);
    if (!folder)
        return Errno{folder.Error()};
    OrErrno<Entry> entry = Lookup(*folder, parts->back());
    if (!entry)
        return Errno{entry.Error()};
    return Located{*folder, std::move(*entry)};
}

OrErrno<MountedDrive::Target> MountedDrive::LocateTarget(std::string_view path) {
    std::optional<std::vector<std::string>> parts = Parts(path);
    if (!parts)
        return Errno{ENOENT};
    if (parts->empty())
        return Errno{EINVAL};
    OrErrno<int> parent = OpenFolders(*parts, parts->size() - 1);
    if (!parent)
        return Errno{parent.Error()};
    UniqueFd folder(fcntl(*parent, F_DUPFD_CLOEXEC, 0));
    if (!folder)
        return Errno::Now();
    OrErrno<Entry> entry = Lookup(*parent, parts->back());
    std::string name = entry ? entry->Name : parts->back();
    return Target{std::move(folder), std::move(name), static_cast<bool>(entry)};
}

bool MountedDrive::FileExists(std::string_view path) {
    std::optional<Entry> entry = Locate(path);
    return entry && !S_ISDIR(entry->Status.st_mode);
}

bool MountedDrive::DirectoryExists(std::string_view path) {
    std::optional<Entry> entry = Locate(path);
    return entry && S_ISDIR(entry->Status.st_mode) && entry->Status.st_dev == device_;
}

std::optional<std::string> MountedDrive::LocalPath(std::string_view path) {
    std::optional<Entry> entry = Locate(path);
    if (!entry)
        return std::nullopt;
    std::optional<std::vector<std::string>> parts = Parts(path);
    std::string local = OpenChainPath(*parts, parts->empty() ? 0 : parts->size() - 1);
    if (!parts->empty())
        local += "/" + entry->Name;
    return local;
}

std::optional<MountedDrive::OpenedFolder> MountedDrive::OpenFolderAt(std::string_view path) const {
    const std::optional<std::vector<std::string>> parts = Parts(path);
    if (!parts || parts->empty())
        return std::nullopt;
    const auto folder = open_.find(FolderKey(*parts, parts->size()));
    if (folder == open_.end() || !folder->second.Readable)
        return std::nullopt;
    if (parts->size() == 1)
        return OpenedFolder{root_.Get(), folder->second.Fd.Get()};
    const auto above = open_.find(FolderKey(*parts, parts->size() - 1));
    if (above == open_.end())
        return std::nullopt;
    return OpenedFolder{above->second.Fd.Get(), folder->second.Fd.Get()};
}

std::string MountedDrive::OpenChainPath(const std::vector<std::string>& parts,
                                        std::size_t count) const {
    std::string local = mountPoint_;
    for (std::size_t i = 1; i <= count; ++i)
        local += "/" + open_.at(FolderKey(parts, i)).Name;
    return local;
}

} // namespace quorvex::offline
