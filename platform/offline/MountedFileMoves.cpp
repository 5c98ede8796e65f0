// Moves and copies within the mounted drive, each to a path that does not
// exist yet, each made relative to the open folders of source and target.
#include "platform/offline/MountedDrive.h"

#include "platform/offline/NewEntries.h"

#include <fcntl.h>
#include <unistd.h>

namespace quorvex::offline {

Outcome MountedDrive::RenameToAbsent(int fromFolder, const std::string& from, int toFolder,
                                     const std::string& to) {
    if (!plainRenames_) {
        if (renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0)
            return {};
        Outcome renamed = Errno::Now();
        if (renamed.Error() != EINVAL && renamed.Error() != ENOSYS)
            return renamed;
        // ntfs-3g answers the no-replace rename with EINVAL, every time:
        // it is not asked again.
        plainRenames_ = true;
    }
    // The target was looked for in the same open folder, and nothing else
    // writes to an installation that is not running, so a plain rename
    // cannot replace anything here; never a copy and delete within one
    // volume.
    if (renameat(fromFolder, from.c_str(), toFolder, to.c_str()) != 0)
        return Errno::Now();
    return {};
}

Outcome MountedDrive::Move(std::string_view from, std::string_view to) {
    OrErrno<Located> found = LocateEntry(from);
    if (!found)
        return Errno{found.Error()};
    // Looked at in the folder the rename is made from: a link is never
    // moved, neither into a backup nor back out of one.
    if (S_ISLNK(found->Found.Status.st_mode))
        return Errno{ELOOP};
    const std::string source = found->Found.Name;
    UniqueFd sourceFolder(fcntl(found->Folder, F_DUPFD_CLOEXEC, 0));
    if (!sourceFolder)
        return Errno::Now();
    OrErrno<Target> target = LocateTarget(to);
    if (!target)
        return Errno{target.Error()};
    if (target->Exists)
        return Errno{EEXIST};
    Outcome moved = RenameToAbsent(sourceFolder.Get(), source, target->Folder.Get(), target->Name);
    if (S_ISDIR(found->Found.Status.st_mode))
        ForgetOpenFolders(); // it may be one kept open, or hold some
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
    const int folder = target->Folder.Get();
    OrErrno<NewEntry> copy = CreateNewFile(folder, target->Name);
    if (!copy)
        return Errno{copy.Error()};
    Outcome copied = WriteAllFlushed(copy->Fd.Get(), *bytes);
    if (copied) {
        OrErrno<std::string> written = AllBytes(copy->Fd.Get());
        if (!written)
            copied = Errno{written.Error()};
        else if (*written != *bytes)
            copied = Errno{EIO};
    }
    copy->Fd.Reset();
    if (copied)
        copied = RenameToAbsent(folder, copy->Name, folder, target->Name);
    if (!copied)
        unlinkat(folder, copy->Name.c_str(), 0);
    return copied;
}

} // namespace quorvex::offline
