// Reading and writing files of the mounted drive, and making its folders.
#include "platform/offline/MountedDrive.h"

#include <fcntl.h>
#include <unistd.h>

namespace quorvex::offline {

namespace {

// Writes every byte and flushes them to the disk (a write that makes no
// progress counts as a full disk).
Outcome WriteAllFlushed(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return written < 0 ? Errno::Now() : Errno{ENOSPC};
        done += static_cast<std::size_t>(written);
    }
    return fsync(fd) == 0 ? Outcome() : Errno::Now();
}

// Why what is no regular file is neither read nor written.
Errno NotRegular(const struct stat& status) {
    return {S_ISLNK(status.st_mode) ? ELOOP : S_ISDIR(status.st_mode) ? EISDIR : EINVAL};
}

} // namespace

OrErrno<UniqueFd> MountedDrive::OpenForReading(std::string_view path) {
    OrErrno<Located> found = LocateEntry(path);
    if (!found)
        return Errno{found.Error()};
    if (!S_ISREG(found->Found.Status.st_mode))
        return NotRegular(found->Found.Status);
    UniqueFd file(
        openat(found->Folder, found->Found.Name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file)
        return Errno::Now();
    return file;
}

OrErrno<std::string> MountedDrive::ReadAll(std::string_view path) {
    OrErrno<UniqueFd> file = OpenForReading(path);
    if (!file)
        return Errno{file.Error()};
    std::string bytes;
    char buffer[65536];
    for (ssize_t got; (got = read(file->Get(), buffer, sizeof buffer)) != 0;) {
        if (got < 0)
            return Errno::Now();
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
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
        if (OpenFolders(*parts, count))
            continue;
        OrErrno<int> parent = OpenFolders(*parts, count - 1);
        if (!parent)
            return Errno{parent.Error()};
        if (mkdirat(*parent, (*parts)[count - 1].c_str(), 0755) != 0)
            return Errno::Now();
        if (OrErrno<int> made = OpenFolders(*parts, count); !made)
            return Errno{made.Error()};
    }
    return {};
}

Outcome MountedDrive::WriteFile(std::string_view path, std::string_view bytes) {
    OrErrno<Target> target = LocateTarget(path);
    if (!target)
        return Errno{target.Error()};
    UniqueFd file(openat(target->Folder.Get(), target->Name.c_str(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!file)
        return Errno::Now();
    struct stat status;
    if (fstat(file.Get(), &status) != 0)
        return Errno::Now();
    if (!S_ISREG(status.st_mode))
        return NotRegular(status);
    return WriteAllFlushed(file.Get(), bytes);
}

Outcome MountedDrive::ReplaceWholeFile(std::string_view path, std::string_view bytes) {
    OrErrno<Target> target = LocateTarget(path);
    if (!target)
        return Errno{target.Error()};
    const int folder = target->Folder.Get();
    const std::string& name = target->Name;
    const std::string fresh = name + ".new";
    UniqueFd file(
        openat(folder, fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!file)
        return Errno::Now();
    Outcome replaced = WriteAllFlushed(file.Get(), bytes);
    file.Reset();
    if (replaced && renameat(folder, fresh.c_str(), folder, name.c_str()) != 0)
        replaced = Errno::Now();
    if (!replaced) {
        unlinkat(folder, fresh.c_str(), 0);
        return replaced;
    }
    // The rename itself lasts only once the folder is on the disk.
    return fsync(folder) == 0 ? Outcome() : Errno::Now();
}

} // namespace quorvex::offline
