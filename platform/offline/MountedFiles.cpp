// Reading and writing files of the mounted drive, and making its folders.
#include "platform/offline/MountedDrive.h"

#include "platform/offline/NewEntries.h"

#include <fcntl.h>
#include <unistd.h>

namespace quorvex::offline {

namespace {

// Why what is no regular file is neither read nor written.
Errno NotRegular(const struct stat& status) {
    return {S_ISLNK(status.st_mode) ? ELOOP : S_ISDIR(status.st_mode) ? EISDIR : EINVAL};
}

} // namespace

OrErrno<FileInFolder> MountedDrive::OpenWithFolder(std::string_view path) {
    OrErrno<Located> found = LocateEntry(path);
    if (!found)
        return Errno{found.Error()};
    if (!S_ISREG(found->Found.Status.st_mode))
        return NotRegular(found->Found.Status);
    UniqueFd folder(fcntl(found->Folder, F_DUPFD_CLOEXEC, 0));
    if (!folder)
        return Errno::Now();
    UniqueFd file(
        openat(found->Folder, found->Found.Name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file)
        return Errno::Now();
    return FileInFolder{std::move(folder), found->Found.Name, std::move(file)};
}

OrErrno<UniqueFd> MountedDrive::OpenForReading(std::string_view path) {
    OrErrno<FileInFolder> opened = OpenWithFolder(path);
    if (!opened)
        return Errno{opened.Error()};
    return std::move(opened->File);
}

OrErrno<std::string> MountedDrive::ReadAll(std::string_view path) {
    OrErrno<UniqueFd> file = OpenForReading(path);
    if (!file)
        return Errno{file.Error()};
    return AllBytes(file->Get());
}

std::optional<std::string> MountedDrive::ReadFile(std::string_view path) {
    OrErrno<std::string> bytes = ReadAll(path);
    return bytes ? std::optional<std::string>(std::move(*bytes)) : std::nullopt;
}

Outcome MountedDrive::CreateFolder(std::string_view path) {
    std::optional<std::vector<std::string>> parts = Parts(path);
    if (!parts)
        return Errno{ENOENT};
    for (std::size_t count = 1; count <= parts->size(); ++count) {
        OrErrno<int> there = OpenFolders(*parts, count);
        if (there)
            continue;
        OrErrno<int> parent = OpenFolders(*parts, count - 1);
        if (!parent)
            return Errno{parent.Error()};
        // A file, a link or another file system standing there is kept.
        if (there.Error() != ENOENT)
            return Errno{Lookup(*parent, (*parts)[count - 1]) ? EEXIST : there.Error()};
        OrErrno<UniqueFd> made = MakeFolder(*parent, (*parts)[count - 1], std::nullopt);
        if (!made)
            return Errno{made.Error()};
        // Kept open as made: the folder the next part is made in.
        open_.emplace(FolderKey(*parts, count), OpenFolder{(*parts)[count - 1], std::move(*made)});
    }
    return {};
}

Outcome MountedDrive::CreatePrivateFolder(std::string_view path, const std::string& descriptor) {
    OrErrno<Target> target = LocateTarget(path);
    if (!target)
        return Errno{target.Error()};
    if (target->Exists)
        return Errno{EEXIST};
    OrErrno<UniqueFd> made = MakeFolder(target->Folder.Get(), target->Name, descriptor);
    return made ? Outcome() : Errno{made.Error()};
}

OrErrno<UniqueFd> MountedDrive::MakeFolder(int parent, const std::string& name,
                                           const std::optional<std::string>& descriptor) {
    OrErrno<NewEntry> folder = CreateNewFolder(parent, name, descriptor);
    if (!folder)
        return Errno{folder.Error()};
    if (Outcome made = RenameToAbsent(parent, folder->Name, parent, name); !made) {
        folder->Fd.Reset();
        unlinkat(parent, folder->Name.c_str(), AT_REMOVEDIR);
        return Errno{made.Error()};
    }
    return std::move(folder->Fd);
}

Outcome MountedDrive::WriteFile(std::string_view path, std::string_view bytes) {
    return WriteOpened(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, bytes);
}

// Opened at path with these flags (never through a link), checked to be a
// plain file, written and flushed.
Outcome MountedDrive::WriteOpened(std::string_view path, int flags, std::string_view bytes) {
    OrErrno<UniqueFd> file = OpenPlainFile(path, flags);
    return file ? WriteAllFlushed(file->Get(), bytes) : Errno{file.Error()};
}

// Opened at path with these flags (never through a link), checked to be a
// plain file.
OrErrno<UniqueFd> MountedDrive::OpenPlainFile(std::string_view path, int flags) {
    OrErrno<Target> target = LocateTarget(path);
    if (!target)
        return Errno{target.Error()};
    UniqueFd file(openat(target->Folder.Get(), target->Name.c_str(), flags, 0644));
    if (!file)
        return Errno::Now();
    struct stat status;
    if (fstat(file.Get(), &status) != 0)
        return Errno::Now();
    if (!S_ISREG(status.st_mode))
        return NotRegular(status);
    return file;
}

Outcome MountedDrive::ReplaceWholeFile(std::string_view path, std::string_view bytes) {
    OrErrno<Target> target = LocateTarget(path);
    if (!target)
        return Errno{target.Error()};
    const int folder = target->Folder.Get();
    OrErrno<NewEntry> fresh = CreateNewFile(folder, target->Name);
    if (!fresh)
        return Errno{fresh.Error()};
    Outcome replaced = WriteAllFlushed(fresh->Fd.Get(), bytes);
    fresh->Fd.Reset();
    if (replaced && renameat(folder, fresh->Name.c_str(), folder, target->Name.c_str()) != 0)
        replaced = Errno::Now();
    if (!replaced) {
        unlinkat(folder, fresh->Name.c_str(), 0);
        return replaced;
    }
    // The rename itself lasts only once the folder is on the disk.
    return fsync(folder) == 0 ? Outcome() : Errno::Now();
}

OrErrno<UniqueFd> MountedDrive::OpenForAppending(std::string_view path) {
    return OpenPlainFile(path, O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace quorvex::offline
