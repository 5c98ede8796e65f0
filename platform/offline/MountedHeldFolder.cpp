#include "platform/offline/MountedHeldFolder.h"

#include "platform/offline/EntrySecurity.h"
#include "platform/offline/ErrnoReason.h"
#include "platform/offline/NtfsSecurity.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace quorvex::offline {

namespace {

// Its security is read when the way is first asked for.
HeldFolder::Step StepOf(std::string path, const struct stat& status) {
    return {std::move(path),
            {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)},
            {}};
}

std::string Inside(const std::string& folder, std::string_view name) {
    return folder.ends_with('\\') ? folder + std::string(name) : folder + "\\" + std::string(name);
}

// The entry to change: its name as the folder has it and its own status;
// why not, and never a link (LinkNotRemovable).
ChangeResult FindToChange(int folder, std::string_view asked, std::string& name,
                          struct stat& status) {
    OrErrno<MountedDrive::Entry> found = MountedDrive::Lookup(folder, std::string(asked));
    if (!found)
        return FailureOf(found.Error());
    if (S_ISLNK(found->Status.st_mode))
        return ChangeResult::Failed(SurvivalReason::LinkNotRemovable);
    name = std::move(found->Name);
    status = found->Status;
    return ChangeResult::Done();
}

} // namespace

HeldFolderResult MountedHeldFolder::Hold(MountedDrive& drive, std::string_view path) {
    HeldFolderResult held;
    std::optional<std::vector<std::string>> parts = drive.Parts(path);
    OrErrno<UniqueFd> root = drive.OpenRoot();
    struct stat status;
    if (!parts) {
        held.Missing = true;
        held.Failure = ChangeResult::Failed(SurvivalReason::Other);
        return held;
    }
    if (!root || fstat(root->Get(), &status) != 0) {
        held.Failure = FailureOf(root ? errno : root.Error());
        return held;
    }
    std::vector<Step> way{StepOf(drive.DriveLetter() + "\\", status)};
    Folders folders{std::make_shared<const UniqueFd>(std::move(*root))};
    held.Folder.reset(new MountedHeldFolder(drive, std::move(folders), std::move(way), 0));
    for (const std::string& part : *parts) {
        held = held.Folder->Hold(part);
        if (!held.Folder)
            break;
    }
    return held;
}

HeldFolderResult MountedHeldFolder::Hold(std::string_view asked) {
    HeldFolderResult held;
    const std::string path = Inside(way_.back().Path, asked);
    // The name as asked first, as the drive's lookups open folders; the
    // folder is listed only when no entry has it exactly.
    std::string found(asked);
    UniqueFd folder(openat(Innermost(), found.c_str(), FolderFlags));
    if (!folder && errno == ENOENT) {
        OrErrno<MountedDrive::Entry> entry = MountedDrive::Lookup(Innermost(), found);
        if (!entry) {
            held.Missing = entry.Error() == ENOENT;
            held.Failure = FailureOf(entry.Error());
            return held;
        }
        found = std::move(entry->Name);
        folder = UniqueFd(openat(Innermost(), found.c_str(), FolderFlags));
    }
    const char* name = found.c_str();
    struct stat status;
    if (!folder) {
        const int error = errno;
        // O_NOFOLLOW: a link answers ELOOP (or ENOTDIR with O_DIRECTORY).
        if (fstatat(Innermost(), name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(status.st_mode))
            held.Link = path;
        else
            held.Failure = FailureOf(error);
        return held;
    }
    return Adopt(path, std::move(folder));
}

HeldFolderResult MountedHeldFolder::HoldOpened(std::string_view name, UniqueFd folder) {
    if (!folder) {
        HeldFolderResult held;
        held.Failure = FailureOf(errno);
        return held;
    }
    return Adopt(Inside(way_.back().Path, name), std::move(folder));
}

HeldFolderResult MountedHeldFolder::Adopt(std::string path, UniqueFd folder) {
    HeldFolderResult held;
    struct stat status;
    if (!FixedStatus(folder.Get(), status)) {
        held.Failure = FailureOf(errno);
        return held;
    }
    if (status.st_dev != drive_.Device()) {
        held.Link = path; // another file system mounted here: as good as a link
        return held;
    }
    Folders folders = folders_;
    folders.push_back(std::make_shared<const UniqueFd>(std::move(folder)));
    std::vector<Step> way = way_;
    way.push_back(StepOf(std::move(path), status));
    held.Folder.reset(new MountedHeldFolder(drive_, std::move(folders), std::move(way), secured_));
    return held;
}

HeldFolderResult MountedHeldFolder::Again() const {
    HeldFolderResult again;
    again.Folder.reset(new MountedHeldFolder(*this));
    return again;
}

const std::vector<HeldFolder::Step>& MountedHeldFolder::Way() const {
    for (; secured_ < way_.size(); ++secured_) {
        struct stat folder {};
        folder.st_mode = S_IFDIR; // every step is a folder
        way_[secured_].Security = EntrySecurity(folders_[secured_]->Get(), folder);
    }
    return way_;
}

SecurityReading MountedHeldFolder::Look(std::string_view asked) {
    SecurityReading reading;
    OrErrno<MountedDrive::Entry> found = MountedDrive::Lookup(Innermost(), std::string(asked));
    if (!found)
        return reading;
    struct stat& status = found->Status;
    reading.Directory = S_ISDIR(status.st_mode);
    reading.ReparsePoint = S_ISLNK(status.st_mode);
    reading.Status = SecurityReading::State::Unreadable;
    if (reading.ReparsePoint)
        return reading;
    UniqueFd entry(
        openat(Innermost(), found->Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!entry || fstat(entry.Get(), &status) != 0)
        return reading;
    reading = EntrySecurity(entry.Get(), status);
    if (S_ISREG(status.st_mode))
        reading.Bytes = static_cast<std::uint64_t>(status.st_size);
    return reading;
}

std::optional<std::vector<std::string>> MountedHeldFolder::Names() {
    Listing dir = ListingOf(Innermost());
    if (!dir)
        return std::nullopt;
    std::vector<std::string> names;
    while (const dirent64* entry = dir.Next())
        if (!IsDotEntry(entry->d_name))
            names.emplace_back(entry->d_name);
    return names;
}

ChangeResult MountedHeldFolder::Permit(std::string_view asked, std::string_view descriptor) {
    std::string name;
    struct stat status;
    if (ChangeResult found = FindToChange(Innermost(), asked, name, status); !found)
        return found;
    UniqueFd entry(
        openat(Innermost(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!entry || fstat(entry.Get(), &status) != 0)
        return FailureOf(errno);
    if (!S_ISDIR(status.st_mode) && !(S_ISREG(status.st_mode) && status.st_nlink == 1))
        return ChangeResult::Failed(SurvivalReason::Other);
    switch (WriteNtfsSecurity(entry.Get(), std::string(descriptor))) {
    case NtfsSecurityResult::Done:
    case NtfsSecurityResult::NotKept: // nothing kept, nothing to give
        return ChangeResult::Done();
    case NtfsSecurityResult::Failed:
        break;
    }
    return FailureOf(errno);
}

HeldFileReading MountedHeldFolder::Read(std::string_view asked, std::size_t limit) {
    HeldFileReading reading;
    OrErrno<MountedDrive::Entry> found = MountedDrive::Lookup(Innermost(), std::string(asked));
    if (!found)
        return reading;
    UniqueFd file(
        openat(Innermost(), found->Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    if (!file || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return reading;
    reading.Security = EntrySecurity(file.Get(), status);
    reading.TooLarge = static_cast<std::uint64_t>(status.st_size) > limit;
    if (reading.TooLarge)
        return reading;
    if (OrErrno<std::string> bytes = AllBytes(file.Get()); bytes && bytes->size() <= limit)
        reading.Bytes = std::move(*bytes);
    return reading;
}

ChangeResult MountedHeldFolder::MoveTo(std::string_view asked, HeldFolder& target,
                                       std::string_view targetName, std::string_view descriptor) {
    std::string name;
    struct stat status;
    // A link is never moved, neither into a backup nor back out of one.
    if (ChangeResult found = FindToChange(Innermost(), asked, name, status); !found)
        return found;
    const int into = static_cast<MountedHeldFolder&>(target).Innermost();
    if (MountedDrive::Lookup(into, std::string(targetName)))
        return ChangeResult::Failed(
            SurvivalReason::Other); // something of that name is there: nothing replaced
    if (!descriptor.empty()) {
        UniqueFd entry(
            openat(Innermost(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened;
        // The entry given its permissions is the one checked, and the one moved.
        if (!entry || !FixedStatus(entry.Get(), opened) || opened.st_ino != status.st_ino)
            return ChangeResult::Failed(SurvivalReason::Other);
        WriteNtfsSecurity(entry.Get(), std::string(descriptor));
    }
    Outcome moved = drive_.RenameToAbsent(Innermost(), name, into, std::string(targetName));
    if (S_ISDIR(status.st_mode))
        drive_.ForgetOpenFolders(); // the drive may keep it open, or folders in it
    return ResultOf(moved);
}

ChangeResult MountedHeldFolder::Delete(std::string_view asked) {
    std::string name;
    struct stat status;
    if (ChangeResult found = FindToChange(Innermost(), asked, name, status); !found)
        return found;
    // unlinkat never follows the last part: whatever stands there now, only
    // that entry goes.
    if (unlinkat(Innermost(), name.c_str(), S_ISDIR(status.st_mode) ? AT_REMOVEDIR : 0) != 0)
        return FailureOf(errno);
    if (S_ISDIR(status.st_mode))
        drive_.ForgetOpenFolders(); // the drive may have kept it open
    return ChangeResult::Done();
}

} // namespace quorvex::offline
