#pragma once
// The system drive of a Windows installation, mounted on Linux: Windows
// paths ("C:\WINDOWS\system32") are found below the mount point with names
// matched without regard to case, as Windows matches them (UnicodeCase.h),
// on a case-sensitive mount too. Every folder is opened relative to
// its open parent (openat); a symbolic link is never followed (NTFS
// junctions and links appear as such on a mount), and nothing on another
// file system mounted below the mount point is reached.
//
// MountedDrive.cpp finds paths and keeps their folders open,
// MountedFileFind.cpp lists folders, MountedTreeDelete.cpp removes,
// MountedFileMoves.cpp moves and copies, MountedFiles.cpp reads and writes,
// MountedSecurity.cpp reads and sets Windows permissions. Every new file
// and folder gets its permissions before its name (NewEntries.h).
#include "engine/core/SystemServices.h"
#include "platform/offline/Errno.h"
#include "platform/offline/OpenFile.h"

#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::offline {

class MountedDrive {
  public:
    // nullptr when the mount point is no folder that can be opened.
    static std::unique_ptr<MountedDrive> Open(const std::string& mountPoint);

    const std::string& MountPoint() const { return mountPoint_; }
    // Mounted read-only, or on a file system that cannot be written.
    bool ReadOnly() const;
    // The drive the installation calls its system drive ("C:"); paths on
    // other drives are not found.
    void SetDriveLetter(std::string drive) { drive_ = std::move(drive); }
    const std::string& DriveLetter() const { return drive_; }

    bool FileExists(std::string_view path);      // anything but a folder, links included
    bool DirectoryExists(std::string_view path); // a folder, not a link to one
    // The path on this machine, in the names the mount has; nullopt when a
    // part is missing, a link or elsewhere.
    std::optional<std::string> LocalPath(std::string_view path);
    // The entries of a folder matching a name or a pattern with * and ?
    // ("*.*" is every entry), without "." and "..". A link is reported with
    // the reparse-point attribute, as is a folder where another file system
    // is mounted, so that a walk passes both over.
    std::unique_ptr<FileFind> FindFirst(std::string_view pattern, FindData& first);
    // Entries a listing passed over because Windows cannot hold their names
    // (a backslash in it, made from Linux): their paths on this machine,
    // each once, in the order met.
    const std::vector<std::string>& NamesWindowsCannotHold() const { return unholdable_; }

    // Removals, each relative to the open parent folder (unlinkat).
    Outcome DeleteFile(std::string_view path);      // anything but a folder; a link itself
    Outcome RemoveDirectory(std::string_view path); // an empty folder, or a link itself
    // A folder with everything in it, without recursion. Links inside are
    // removed themselves, never entered; a folder where another file system
    // is mounted is left, with the folders that hold it. Done when all is
    // gone; otherwise the first errno met.
    Outcome DeleteTree(std::string_view path);

    // A file of the installation, opened for reading: a regular file, never
    // a link, reached through the same lookup as everything else.
    OrErrno<UniqueFd> OpenForReading(std::string_view path);
    // The same, with its folder (FileInFolder).
    OrErrno<FileInFolder> OpenWithFolder(std::string_view path);
    std::optional<std::string> ReadFile(std::string_view path);

    // Writing, as the backup and its restore need it. Nothing is written
    // through a link; a name is matched without regard to case first.
    // With missing parents, each with what its folder hands down.
    Outcome CreateFolder(std::string_view path);
    // One folder, whose parent exists, with this security descriptor before
    // it has its name.
    Outcome CreatePrivateFolder(std::string_view path, const std::string& descriptor);
    // Created or replaced, and flushed.
    Outcome WriteFile(std::string_view path, std::string_view bytes);
    // Writes a new file beside path, flushes it, renames it over path and
    // flushes the folder.
    Outcome ReplaceWholeFile(std::string_view path, std::string_view bytes);
    // A plain file opened (never through a link) to add bytes at its end.
    OrErrno<UniqueFd> OpenForAppending(std::string_view path);
    // A rename within the drive to a path that does not exist yet; a link
    // is refused (ELOOP), never moved.
    Outcome Move(std::string_view from, std::string_view to);
    // A copy to a path that does not exist yet, flushed and read back.
    Outcome CopyVerified(std::string_view from, std::string_view to);

    // An entry as the lookups find it: its status (a link as itself) and,
    // for a file or a folder of this drive, the entry itself opened for
    // reading (Fd), unless that failed.
    struct OpenedEntry {
        struct stat Status;
        bool OtherFileSystem; // a folder where another file system is mounted
        UniqueFd Fd;
    };
    OrErrno<OpenedEntry> OpenEntry(std::string_view path);
    // A file's or folder's Windows permissions, set through the open entry.
    Outcome SetSecurity(std::string_view path, const std::string& descriptor);

    // The drive's own folder, opened anew, and the file system it is on.
    OrErrno<UniqueFd> OpenRoot() const;
    dev_t Device() const { return device_; }
    // Forgets the folders kept open for the next lookup: one may have moved
    // or gone. Forgotten() counts how often, for those that keep folders too.
    void ForgetOpenFolders() {
        open_.clear();
        ++forgotten_;
    }
    std::uint64_t Forgotten() const { return forgotten_; }
    // While shared (one removal, one restore), the folders of every path
    // reached stay open for the lookups after it, as many as an eighth of
    // the descriptors the process may have (a restore holds one for each
    // item's folder in the backup besides); otherwise those of the last
    // path only.
    void ShareOpenFolders(bool shared);
    // The folder open at path, to be read, and the one it was opened from
    // (the drive's own folder for one at the top, perhaps only as a place),
    // owned by the drive; nullopt where path's folder is not open so.
    struct OpenedFolder {
        int Above;
        int Folder;
    };
    std::optional<OpenedFolder> OpenFolderAt(std::string_view path) const;
    // How many folders may stay open while shared, by each that keeps them
    // (MountedSharedHolds keeps as many).
    std::size_t SharedLimit() const { return sharedLimit_; }
    // The parts of a path on this drive; nullopt for another drive or a
    // part that no name can be (empty, ".", "..", one with a "/").
    std::optional<std::vector<std::string>> Parts(std::string_view path) const;
    struct Entry {
        std::string Name; // as the mount has it
        struct stat Status;
    };
    // The entry in the open folder of that name, matched without regard to
    // case where no entry has it exactly: its name and its status (a link
    // as itself).
    static OrErrno<Entry> Lookup(int folder, const std::string& name);
    // A rename between open folders to a name just looked for in toFolder,
    // without regard to case, and not found (Lookup): it replaces nothing.
    Outcome RenameToAbsent(int fromFolder, const std::string& from, int toFolder,
                           const std::string& to);

  private:
    struct OpenFolder {
        std::string Name; // as the mount has it
        UniqueFd Fd;
        // Opened to be read (FolderFlags); otherwise only as a place on the
        // way (O_PATH), which ntfs-3g is not asked to open.
        bool Readable = true;
    };

    // An entry found below the drive's own folder, with its parent open.
    struct Located {
        int Folder; // owned by open_
        Entry Found;
    };
    // Where a new entry goes: its folder, opened anew so that it outlives
    // the chain, and its name: the existing one's when a name matches
    // without regard to case.
    struct Target {
        UniqueFd Folder;
        std::string Name;
        bool Exists;
    };

    MountedDrive(std::string mountPoint, UniqueFd root, dev_t device);
    // A folder inside parent, never through a link: opened to be read, or
    // else only as a place on the way.
    static UniqueFd OpenFolderIn(int parent, const std::string& name, bool readable);
    // The key in open_ of the folder at the first count parts.
    static std::string FolderKey(const std::vector<std::string>& parts, std::size_t count);
    // The folder at the first count parts, opened and kept in open_.
    OrErrno<int> OpenFolders(const std::vector<std::string>& parts, std::size_t count);
    // Lets go of the open folders that are not on the way to the first
    // count parts, unless they are shared and not too many.
    void KeepOpenOnly(const std::vector<std::string>& parts, std::size_t count);
    // The name in the open folder that matches name without regard to case.
    static OrErrno<std::string> MatchingName(int folder, const std::string& name);
    std::optional<Entry> Locate(std::string_view path);
    OrErrno<Located> LocateEntry(std::string_view path);
    OrErrno<Target> LocateTarget(std::string_view path);
    // The path on this machine of the folder at the first count parts, open
    // in open_, in their mounted names.
    std::string OpenChainPath(const std::vector<std::string>& parts, std::size_t count) const;
    Outcome RemoveFolderTree(int parent, const std::string& name);
    Outcome WriteOpened(std::string_view path, int flags, std::string_view bytes);
    OrErrno<UniqueFd> OpenPlainFile(std::string_view path, int flags);
    // A folder made under a name of its own, given the descriptor (nullopt:
    // what parent hands down), then renamed to name, which was looked for
    // in parent and not found; still open.
    OrErrno<UniqueFd> MakeFolder(int parent, const std::string& name,
                                 const std::optional<std::string>& descriptor);
    OrErrno<std::string> ReadAll(std::string_view path);

    std::string mountPoint_;
    UniqueFd root_;
    dev_t device_;
    std::string drive_ = "C:";
    // The folders of the paths reached, each open, by the parts asked for
    // joined with backslashes: a walk down the tree opens each new folder
    // from its open parent instead of from the root.
    std::map<std::string, OpenFolder> open_;
    std::size_t sharedLimit_ = 0; // while shared: how many may stay open
    std::uint64_t forgotten_ = 0;
    std::vector<std::string> unholdable_;
    bool shortNames_ = true;    // until the mount shows it keeps none
    bool plainRenames_ = false; // once the mount refused the rename that replaces nothing
};

} // namespace quorvex::offline
