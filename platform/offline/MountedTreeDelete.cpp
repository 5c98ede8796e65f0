// Removals on the mounted drive, each relative to the open parent folder:
// a file, an empty folder, a link itself, or a whole tree.
#include "platform/offline/MountedDrive.h"

#include <fcntl.h>
#include <unistd.h>

namespace quorvex::offline {

Outcome MountedDrive::DeleteFile(std::string_view path) {
    OrErrno<Located> found = LocateEntry(path);
    if (!found)
        return Errno{found.Error()};
    if (S_ISDIR(found->Found.Status.st_mode))
        return Errno{EISDIR};
    if (unlinkat(found->Folder, found->Found.Name.c_str(), 0) != 0)
        return Errno::Now();
    return {};
}

Outcome MountedDrive::RemoveDirectory(std::string_view path) {
    OrErrno<Located> found = LocateEntry(path);
    if (!found)
        return Errno{found.Error()};
    const struct stat& status = found->Found.Status;
    Outcome removed;
    // Windows removes a folder link (a junction) itself, never its target.
    if (S_ISLNK(status.st_mode)) {
        if (unlinkat(found->Folder, found->Found.Name.c_str(), 0) != 0)
            removed = Errno::Now();
    } else if (!S_ISDIR(status.st_mode) || status.st_dev != device_) {
        removed = Errno{ENOTDIR};
    } else if (unlinkat(found->Folder, found->Found.Name.c_str(), AT_REMOVEDIR) != 0) {
        removed = Errno::Now();
    }
    ForgetOpenFolders(); // the folders kept open may have included this one
    return removed;
}

Outcome MountedDrive::DeleteTree(std::string_view path) {
    OrErrno<Located> found = LocateEntry(path);
    if (!found)
        return Errno{found.Error()};
    if (!S_ISDIR(found->Found.Status.st_mode))
        return Errno{ENOTDIR};
    if (found->Found.Status.st_dev != device_)
        return Errno{EXDEV};
    // The parent stays open while the tree goes: take it out of the chain.
    UniqueFd parent(fcntl(found->Folder, F_DUPFD_CLOEXEC, 0));
    if (!parent)
        return Errno::Now();
    ForgetOpenFolders();
    return RemoveFolderTree(parent.Get(), found->Found.Name);
}

Outcome MountedDrive::RemoveFolderTree(int parent, const std::string& name) {
    int firstError = 0; // what to tell when something stays
    auto failed = [&](int error) {
        if (firstError == 0)
            firstError = error;
        return false;
    };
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
        if (!level.Fd || fstat(level.Fd.Get(), &status) != 0) {
            failed(errno);
            return std::nullopt;
        }
        if (status.st_dev != device_) {
            failed(EXDEV);
            return std::nullopt;
        }
        // Listed in full before anything goes, so no deletion disturbs the listing.
        std::vector<std::string> others;
        {
            Listing dir = ListingOf(level.Fd.Get());
            if (!dir) {
                failed(errno);
                return std::nullopt;
            }
            while (const dirent64* child = dir.Next()) {
                if (IsDotEntry(child->d_name))
                    continue;
                if (fstatat(level.Fd.Get(), child->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISDIR(status.st_mode))
                    (status.st_dev == device_ ? level.Folders : others).push_back(child->d_name);
                else if (unlinkat(level.Fd.Get(), child->d_name, 0) != 0)
                    level.AllGone = failed(errno);
            }
        }
        if (!others.empty())
            level.AllGone = failed(EBUSY); // another file system mounted here stays
        return level;
    };

    std::vector<Level> stack;
    std::optional<Level> top = open(parent, name);
    if (!top)
        return Errno{firstError};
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
        const bool gone = empty && (unlinkat(in, done.c_str(), AT_REMOVEDIR) == 0 || failed(errno));
        if (stack.empty())
            allGone = gone;
        else if (!gone)
            stack.back().AllGone = false;
    }
    if (allGone)
        return {};
    return Errno{firstError};
}

} // namespace quorvex::offline
