#include "platform/offline/MountedDrive.h"

#include "core/Text.h"
#include "core/UnicodeCase.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quorvex::offline {

namespace {

// Writes every byte and flushes them to the disk; 0, or the errno that
// stopped it (a write that makes no progress counts as a full disk).
int WriteAllFlushed(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        done += static_cast<std::size_t>(written);
    }
    return fsync(fd) == 0 ? 0 : errno;
}

constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool IsDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// * any run of characters, ? one; both in upper case (UnicodeUpper).
bool MatchesUpperPattern(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '?') {
            ++p, ++n;
            while (n < name.size() && IsContinuationByte(name[n]))
                ++n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            do
                ++starN;
            while (starN < name.size() && IsContinuationByte(name[starN]));
            n = starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// A name NTFS keeps as its own short name: at most eight characters, a
// dot and three more, none of those a short name cannot hold. Any other
// name may have a short name of its own.
bool IsShortName(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::size_t base = std::min(dot, name.size());
    if (base == 0 || base > 8 ||
        (dot != std::string_view::npos && (name.size() - dot - 1 > 3 || dot + 1 == name.size() ||
                                           name.find('.', dot + 1) != std::string_view::npos)))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x80 &&
               std::strchr("\"*+,/:;<=>?[\\]|", c) == nullptr;
    });
}

// A folder's matching entries, read at once and put in the order NTFS keeps
// them (by their upper-case names), which is the order Windows lists them in;
// a Linux file system returns them in an order of its own. An entry's short
// name is read where the mount shows it (ntfs-3g: "system.ntfs_dos_name"),
// so that a name is found by either, as on Windows.
class MountedFileFind : public FileFind {
  public:
    // unholdable: the names Windows cannot hold are added to it, not listed.
    // shortNames: false once the mount has shown that it keeps none.
    MountedFileFind(DIR* dir, std::string_view pattern, dev_t device,
                    std::vector<std::string>& unholdable, bool& shortNames) {
        const bool all = pattern == "*" || pattern == "*.*";
        const std::string upperPattern = UnicodeUpper(pattern);
        while (dirent* entry = readdir(dir)) {
            if (IsDotEntry(entry->d_name) ||
                !(all || MatchesUpperPattern(upperPattern, UnicodeUpper(entry->d_name))))
                continue;
            if (std::strchr(entry->d_name, '\\')) {
                unholdable.push_back(entry->d_name);
                continue;
            }
            std::string name = entry->d_name;
            std::string shortName =
                shortNames && !IsShortName(name) ? ShortNameOf(dir, name, shortNames) : "";
            entries_.push_back({UnicodeUpper(name), std::move(name), std::move(shortName),
                                AttributesOf(dir, *entry, device)});
        }
        std::sort(entries_.begin(), entries_.end(), [](const Listed& a, const Listed& b) {
            return a.Key != b.Key ? a.Key < b.Key : a.Name < b.Name;
        });
    }

    bool Next(FindData& data) override {
        if (next_ >= entries_.size())
            return false;
        Listed& entry = entries_[next_++];
        data.Name = std::move(entry.Name);
        data.AlternateName = std::move(entry.ShortName);
        data.Attributes = entry.Attributes;
        return true;
    }

  private:
    struct Listed {
        std::string Key;
        std::string Name;
        std::string ShortName; // empty where it has none
        std::uint32_t Attributes;
    };

    static std::string ShortNameOf(DIR* dir, const std::string& name, bool& shortNames) {
        // No getxattr relative to an open folder: through the folder's
        // descriptor, the entry itself never followed.
        const std::string path = "/proc/self/fd/" + std::to_string(dirfd(dir)) + "/" + name;
        char buffer[64];
        const ssize_t size = lgetxattr(path.c_str(), "system.ntfs_dos_name", buffer, sizeof buffer);
        if (size < 0 && (errno == ENOTSUP || errno == ENOSYS))
            shortNames = false; // the file system keeps no short names
        if (size <= 0)
            return {};
        std::string shortName(buffer, static_cast<std::size_t>(size));
        return SameTextAscii(shortName, name) ? std::string() : shortName;
    }

    static std::uint32_t AttributesOf(DIR* dir, const dirent& entry, dev_t device) {
        unsigned char type = entry.d_type;
        struct stat status;
        if (type == DT_DIR || type == DT_UNKNOWN) {
            // A folder's device tells whether another file system is mounted there.
            if (fstatat(dirfd(dir), entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                return 0;
            if (S_ISLNK(status.st_mode))
                return AttrReparsePoint;
            if (!S_ISDIR(status.st_mode))
                return 0;
            if (status.st_dev != device)
                return AttrDirectory | AttrReparsePoint;
            return AttrDirectory;
        }
        if (type == DT_LNK)
            return AttrReparsePoint;
        return 0;
    }

    std::vector<Listed> entries_;
    std::size_t next_ = 0;
};

} // namespace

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

std::optional<std::string> MountedDrive::MatchingName(int folder, const std::string& name) {
    Listing dir = ListingOf(folder);
    if (!dir)
        return std::nullopt;
    while (dirent* entry = readdir(dir.get()))
        if (SameTextUnicode(entry->d_name, name))
            return std::string(entry->d_name);
    return std::nullopt;
}

std::optional<MountedDrive::Entry> MountedDrive::Lookup(int folder, const std::string& name) {
    Entry entry{name, {}};
    if (fstatat(folder, name.c_str(), &entry.Status, AT_SYMLINK_NOFOLLOW) == 0)
        return entry;
    if (errno != ENOENT)
        return std::nullopt;
    std::optional<std::string> real = MatchingName(folder, name);
    if (!real || fstatat(folder, real->c_str(), &entry.Status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    entry.Name = std::move(*real);
    return entry;
}

bool MountedDrive::ReadOnly() const {
    struct statvfs status;
    return fstatvfs(root_.Get(), &status) == 0 && (status.f_flag & ST_RDONLY) != 0;
}

int MountedDrive::OpenFolders(const std::vector<std::string>& parts, std::size_t count) {
    std::size_t kept = 0;
    while (kept < chain_.size() && kept < count && chain_[kept].Asked == parts[kept])
        ++kept;
    chain_.resize(kept);
    for (std::size_t i = kept; i < count; ++i) {
        const int parent = i == 0 ? root_.Get() : chain_[i - 1].Fd.Get();
        std::string name = parts[i];
        // The name as asked first: a walk asks for names as the listing gave them.
        UniqueFd fd(openat(parent, name.c_str(), FolderFlags));
        if (!fd && errno == ENOENT) {
            std::optional<std::string> real = MatchingName(parent, name);
            if (!real)
                return -1;
            name = std::move(*real);
            fd = UniqueFd(openat(parent, name.c_str(), FolderFlags));
        }
        struct stat status;
        if (!fd || fstat(fd.Get(), &status) != 0 || status.st_dev != device_)
            return -1; // a link (O_NOFOLLOW), no folder, or another file system
        chain_.push_back({parts[i], std::move(name), std::move(fd)});
    }
    return count == 0 ? root_.Get() : chain_[count - 1].Fd.Get();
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
    const int folder = OpenFolders(*parts, parts->size() - 1);
    if (folder < 0)
        return std::nullopt;
    return Lookup(folder, parts->back());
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
    std::string local = OpenChainPath(parts->empty() ? 0 : parts->size() - 1);
    if (!parts->empty())
        local += "/" + entry->Name;
    return local;
}

std::string MountedDrive::OpenChainPath(std::size_t count) const {
    std::string local = mountPoint_;
    for (std::size_t i = 0; i < count; ++i)
        local += "/" + chain_[i].Name;
    return local;
}

std::unique_ptr<FileFind> MountedDrive::FindFirst(std::string_view pattern, FindData& first) {
    std::optional<std::vector<std::string>> parts = Parts(pattern);
    if (!parts || parts->empty())
        return nullptr;
    const int folder = OpenFolders(*parts, parts->size() - 1);
    if (folder < 0)
        return nullptr;
    Listing dir = ListingOf(folder);
    if (!dir)
        return nullptr;
    std::vector<std::string> unholdable;
    auto find = std::make_unique<MountedFileFind>(dir.get(), parts->back(), device_, unholdable,
                                                  shortNames_);
    const std::string folderPath = OpenChainPath(parts->size() - 1);
    for (const std::string& name : unholdable)
        if (std::find(unholdable_.begin(), unholdable_.end(), folderPath + "/" + name) ==
            unholdable_.end())
            unholdable_.push_back(folderPath + "/" + name);
    if (!find->Next(first))
        return nullptr;
    return find;
}

bool MountedDrive::LocateEntry(std::string_view path, int& folder, Entry& entry) {
    std::optional<std::vector<std::string>> parts = Parts(path);
    if (!parts || parts->empty())
        return false; // never the drive itself
    folder = OpenFolders(*parts, parts->size() - 1);
    if (folder < 0)
        return false;
    std::optional<Entry> found = Lookup(folder, parts->back());
    if (!found)
        return false;
    entry = std::move(*found);
    return true;
}

bool MountedDrive::DeleteFile(std::string_view path) {
    int folder = -1;
    Entry entry;
    return LocateEntry(path, folder, entry) && !S_ISDIR(entry.Status.st_mode) &&
           unlinkat(folder, entry.Name.c_str(), 0) == 0;
}

bool MountedDrive::RemoveDirectory(std::string_view path) {
    int folder = -1;
    Entry entry;
    if (!LocateEntry(path, folder, entry))
        return false;
    // Windows removes a folder link (a junction) itself, never its target.
    const bool removed = S_ISLNK(entry.Status.st_mode)
                             ? unlinkat(folder, entry.Name.c_str(), 0) == 0
                             : S_ISDIR(entry.Status.st_mode) && entry.Status.st_dev == device_ &&
                                   unlinkat(folder, entry.Name.c_str(), AT_REMOVEDIR) == 0;
    chain_.clear(); // the folders kept open may have included this one
    return removed;
}

bool MountedDrive::DeleteTree(std::string_view path) {
    int folder = -1;
    Entry entry;
    if (!LocateEntry(path, folder, entry) || !S_ISDIR(entry.Status.st_mode) ||
        entry.Status.st_dev != device_)
        return false;
    // The parent stays open while the tree goes: take it out of the chain.
    UniqueFd parent(fcntl(folder, F_DUPFD_CLOEXEC, 0));
    chain_.clear();
    return parent && RemoveFolderTree(parent.Get(), entry.Name);
}

bool MountedDrive::RemoveFolderTree(int parent, const std::string& name) {
    // One level per open folder, on a stack of its own: the depth of the
    // tree costs heap, never call stack.
    struct Level {
        UniqueFd Fd;
        std::string Name; // in its parent
        std::vector<std::string> Folders;
        std::size_t Next = 0;
        bool AllGone = true;
    };
    auto open = [&](int in, const std::string& folderName) -> std::optional<Level> {
        Level level{UniqueFd(openat(in, folderName.c_str(), FolderFlags)), folderName, {}, 0, true};
        struct stat status;
        if (!level.Fd || fstat(level.Fd.Get(), &status) != 0 || status.st_dev != device_)
            return std::nullopt;
        // Listed in full before anything goes, so no deletion disturbs the listing.
        std::vector<std::string> others;
        {
            Listing dir = ListingOf(level.Fd.Get());
            if (!dir)
                return std::nullopt;
            while (dirent* child = readdir(dir.get())) {
                if (IsDotEntry(child->d_name))
                    continue;
                if (fstatat(level.Fd.Get(), child->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISDIR(status.st_mode))
                    (status.st_dev == device_ ? level.Folders : others).push_back(child->d_name);
                else if (unlinkat(level.Fd.Get(), child->d_name, 0) != 0)
                    level.AllGone = false;
            }
        }
        if (!others.empty())
            level.AllGone = false; // another file system mounted here stays
        return level;
    };

    std::vector<Level> stack;
    std::optional<Level> top = open(parent, name);
    if (!top)
        return false;
    stack.push_back(std::move(*top));
    bool allGone = false;
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.Next < level.Folders.size()) {
            const std::string sub = level.Folders[level.Next++];
            std::optional<Level> child = open(level.Fd.Get(), sub);
            if (child)
                stack.push_back(std::move(*child));
            else
                level.AllGone = false;
            continue;
        }
        const bool empty = level.AllGone;
        const std::string done = level.Name;
        stack.pop_back();
        const int in = stack.empty() ? parent : stack.back().Fd.Get();
        const bool gone = empty && unlinkat(in, done.c_str(), AT_REMOVEDIR) == 0;
        if (stack.empty())
            allGone = gone;
        else if (!gone)
            stack.back().AllGone = false;
    }
    return allGone;
}

bool MountedDrive::LocateTarget(std::string_view path, UniqueFd& folder, std::string& name,
                                bool& exists) {
    std::optional<std::vector<std::string>> parts = Parts(path);
    if (!parts || parts->empty())
        return false;
    const int parent = OpenFolders(*parts, parts->size() - 1);
    if (parent < 0)
        return false;
    folder = UniqueFd(fcntl(parent, F_DUPFD_CLOEXEC, 0));
    std::optional<Entry> entry = Lookup(parent, parts->back());
    exists = entry.has_value();
    name = exists ? entry->Name : parts->back();
    return static_cast<bool>(folder);
}

bool MountedDrive::CreateFolder(std::string_view path) {
    std::optional<std::vector<std::string>> parts = Parts(path);
    if (!parts)
        return false;
    for (std::size_t count = 1; count <= parts->size(); ++count) {
        if (OpenFolders(*parts, count) >= 0)
            continue;
        const int parent = OpenFolders(*parts, count - 1);
        if (parent < 0 || mkdirat(parent, (*parts)[count - 1].c_str(), 0755) != 0 ||
            OpenFolders(*parts, count) < 0)
            return false;
    }
    return true;
}

bool MountedDrive::WriteFile(std::string_view path, std::string_view bytes) {
    UniqueFd folder;
    std::string name;
    bool exists = false;
    if (!LocateTarget(path, folder, name, exists))
        return false;
    UniqueFd file(openat(folder.Get(), name.c_str(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    struct stat status;
    if (!file || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const int error = WriteAllFlushed(file.Get(), bytes);
    errno = error;
    return error == 0;
}

int MountedDrive::ReplaceWholeFile(std::string_view path, std::string_view bytes) {
    UniqueFd folder;
    std::string name;
    bool exists = false;
    if (!LocateTarget(path, folder, name, exists))
        return ENOENT;
    const std::string fresh = name + ".new";
    UniqueFd file(openat(folder.Get(), fresh.c_str(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!file)
        return errno;
    int error = WriteAllFlushed(file.Get(), bytes);
    file.Reset();
    if (error == 0 && renameat(folder.Get(), fresh.c_str(), folder.Get(), name.c_str()) != 0)
        error = errno;
    if (error != 0) {
        unlinkat(folder.Get(), fresh.c_str(), 0);
        return error;
    }
    // The rename itself lasts only once the folder is on the disk.
    return fsync(folder.Get()) == 0 ? 0 : errno;
}

std::optional<std::string> MountedDrive::ReadFile(std::string_view path) {
    int folder = -1;
    Entry entry;
    if (!LocateEntry(path, folder, entry) || !S_ISREG(entry.Status.st_mode))
        return std::nullopt;
    UniqueFd file(openat(folder, entry.Name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    for (ssize_t got; (got = read(file.Get(), buffer, sizeof buffer)) != 0;) {
        if (got < 0)
            return std::nullopt;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

bool MountedDrive::Move(std::string_view from, std::string_view to) {
    int found = -1;
    Entry entry;
    if (!LocateEntry(from, found, entry))
        return false;
    UniqueFd source(fcntl(found, F_DUPFD_CLOEXEC, 0));
    UniqueFd target;
    std::string name;
    bool exists = false;
    if (!source || !LocateTarget(to, target, name, exists))
        return false;
    if (exists) {
        errno = EEXIST;
        return false;
    }
    // A link moves as itself; the target is never replaced.
    bool moved = renameat2(source.Get(), entry.Name.c_str(), target.Get(), name.c_str(),
                           RENAME_NOREPLACE) == 0;
    if (!moved && (errno == EINVAL || errno == ENOSYS)) {
        // ntfs-3g answers the no-replace rename with EINVAL. The target was
        // just found absent through the same lookup, and nothing else writes
        // to an installation that is not running, so a plain rename cannot
        // replace anything here; never a copy and delete within one volume.
        if (Lookup(target.Get(), name)) {
            errno = EEXIST;
        } else {
            moved = renameat(source.Get(), entry.Name.c_str(), target.Get(), name.c_str()) == 0;
        }
    }
    chain_.clear(); // a folder kept open may have moved
    return moved;
}

bool MountedDrive::CopyVerified(std::string_view from, std::string_view to) {
    std::optional<std::string> bytes = ReadFile(from);
    UniqueFd folder;
    std::string name;
    bool exists = false;
    if (!bytes || !LocateTarget(to, folder, name, exists) || exists)
        return false;
    UniqueFd file(openat(folder.Get(), name.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!file)
        return false;
    file.Reset();
    return WriteFile(to, *bytes) && ReadFile(to) == bytes;
}

} // namespace quorvex::offline
