// Windows permissions of the mounted drive's files and folders, read and set
// through the entries themselves, opened as every other lookup opens them.
#include "platform/offline/MountedDrive.h"

#include "platform/offline/NtfsSecurity.h"

#include <fcntl.h>
#include <unistd.h>

namespace quorvex::offline {

OrErrno<MountedDrive::OpenedEntry> MountedDrive::OpenEntry(std::string_view path) {
    std::optional<std::vector<std::string>> parts = Parts(path);
    if (!parts)
        return Errno{ENOENT};
    OpenedEntry opened{{}, false, {}};
    if (parts->empty()) {
        opened.Fd = UniqueFd(fcntl(root_.Get(), F_DUPFD_CLOEXEC, 0));
        if (!opened.Fd || fstat(opened.Fd.Get(), &opened.Status) != 0)
            return Errno::Now();
        return opened;
    }
    OrErrno<Located> found = LocateEntry(path);
    if (!found)
        return Errno{found.Error()};
    opened.Status = found->Found.Status;
    const mode_t mode = opened.Status.st_mode;
    opened.OtherFileSystem = S_ISDIR(mode) && opened.Status.st_dev != device_;
    // A link, a device or another file system: looked at only.
    if (!S_ISREG(mode) && !(S_ISDIR(mode) && !opened.OtherFileSystem))
        return opened;
    UniqueFd entry(openat(found->Folder, found->Found.Name.c_str(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    // What was opened is what was looked at, or it is not read.
    struct stat fixed;
    if (entry && FixedStatus(entry.Get(), fixed) && fixed.st_ino == opened.Status.st_ino &&
        fixed.st_dev == opened.Status.st_dev && fixed.st_mode == (mode & S_IFMT))
        opened.Fd = std::move(entry);
    return opened;
}

Outcome MountedDrive::SetSecurity(std::string_view path, const std::string& descriptor) {
    OrErrno<OpenedEntry> folder = OpenEntry(path);
    if (!folder)
        return Errno{folder.Error()};
    if (!folder->Fd || !(S_ISDIR(folder->Status.st_mode) || S_ISREG(folder->Status.st_mode)))
        return Errno{EINVAL};
    switch (WriteNtfsSecurity(folder->Fd.Get(), descriptor)) {
    case NtfsSecurityResult::Done:
        return {};
    case NtfsSecurityResult::NotKept:
        return Errno{ENOTSUP};
    case NtfsSecurityResult::Failed:
        break;
    }
    return Errno::Now();
}

} // namespace quorvex::offline
