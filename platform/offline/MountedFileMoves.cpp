// Moves and copies within the mounted drive, each to a path that does not
// exist yet.
#include "platform/offline/MountedDrive.h"

#include <fcntl.h>
#include <unistd.h>

namespace quorvex::offline {

Outcome MountedDrive::Move(std::string_view from, std::string_view to) {
    OrErrno<Located> found = LocateEntry(from);
    if (!found)
        return Errno{found.Error()};
    const std::string& source = found->Found.Name;
    UniqueFd sourceFolder(fcntl(found->Folder, F_DUPFD_CLOEXEC, 0));
    if (!sourceFolder)
        return Errno::Now();
    OrErrno<Target> target = LocateTarget(to);
    if (!target)
        return Errno{target.Error()};
    if (target->Exists)
        return Errno{EEXIST};
    const int targetFolder = target->Folder.Get();
    const char* name = target->Name.c_str();
    // A link moves as itself; the target is never replaced.
    Outcome moved;
    if (renameat2(sourceFolder.Get(), source.c_str(), targetFolder, name, RENAME_NOREPLACE) != 0) {
        moved = Errno::Now();
        // ntfs-3g answers the no-replace rename with EINVAL. The target was
        // just found absent through the same lookup, and nothing else writes
        // to an installation that is not running, so a plain rename cannot
        // replace anything here; never a copy and delete within one volume.
        if (moved.Error() == EINVAL || moved.Error() == ENOSYS) {
            if (Lookup(targetFolder, target->Name))
                moved = Errno{EEXIST};
            else if (renameat(sourceFolder.Get(), source.c_str(), targetFolder, name) != 0)
                moved = Errno::Now();
            else
                moved = {};
        }
    }
    chain_.clear(); // a folder kept open may have moved
    return moved;
}

Outcome MountedDrive::CopyVerified(std::string_view from, std::string_view to) {
    OrErrno<std::string> bytes = ReadAll(from);
    if (!bytes)
        return Errno{bytes.Error()};
    OrErrno<Target> target = LocateTarget(to);
    if (!target)
        return Errno{target.Error()};
    if (target->Exists)
        return Errno{EEXIST};
    UniqueFd file(openat(target->Folder.Get(), target->Name.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!file)
        return Errno::Now();
    file.Reset();
    if (Outcome written = WriteFile(to, *bytes); !written)
        return written;
    OrErrno<std::string> copy = ReadAll(to);
    if (!copy)
        return Errno{copy.Error()};
    return *copy == *bytes ? Outcome() : Errno{EIO};
}

} // namespace quorvex::offline
