#pragma once
// The operations the scanners, the removal and the settings take from the
// operating system, one interface for each concern. Paths and names are
// UTF-8; the Windows implementation converts at its boundary. Failures are
// reported as "not found" / "not done" (false, empty, nullptr) or, for a
// change, with its reason, never as exceptions.
#include "engine/core/ChangeResult.h"
#include "engine/core/RegistryRoots.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

enum class RegDataType { Unknown, String, ExpandString, Binary, Integer, MultiString };

struct RegDataInfo {
    RegDataType Type = RegDataType::Unknown;
    std::uint32_t Size = 0; // bytes of data as stored
};

// A value as the registry stores it: its type code (REG_SZ = 1, REG_EXPAND_SZ
// = 2, REG_BINARY = 3, REG_DWORD = 4, REG_MULTI_SZ = 7, ...) and its bytes,
// text in UTF-16LE with the terminator that was stored.
struct RegValue {
    std::uint32_t Type = 0;
    std::vector<std::uint8_t> Data;
    bool operator==(const RegValue&) const = default;
};

// One registry access object: a root, at most one open key, operations on
// that key.
// Paths use "\" and are relative to the open key when one is open,
// otherwise to the root. Names compare without regard to letter case.
class Registry {
  public:
    virtual ~Registry() = default;
    // Selects a root and closes the open key.
    virtual void SetRoot(RegRoot root) = 0;
    // Opens a key (relative as above) and makes it the open key. With
    // canCreate the key is created when missing. A failure, with the
    // system's reason (a missing key among them), leaves no key open.
    virtual ChangeResult OpenKey(std::string_view path, bool canCreate) = 0;
    virtual void CloseKey() = 0;
    // The key can be opened (relative as above); the open key is unchanged.
    virtual bool KeyExists(std::string_view path) = 0;
    // Values of the open key. An empty name is the default value.
    virtual bool ValueExists(std::string_view name) = 0;
    virtual std::optional<RegDataInfo> GetDataInfo(std::string_view name) = 0;
    // Missing value: empty text. A value of a non-text type: nullopt (read error).
    virtual std::optional<std::string> ReadString(std::string_view name) = 0;
    // The value's bytes when it is binary; nullopt otherwise.
    virtual std::optional<std::vector<std::uint8_t>> ReadBinaryData(std::string_view name) = 0;
    virtual std::optional<std::uint32_t> ReadInteger(std::string_view name) = 0;
    virtual ChangeResult WriteString(std::string_view name, std::string_view value) = 0;
    virtual ChangeResult WriteInteger(std::string_view name, std::uint32_t value) = 0;
    // Any value of the open key exactly as stored, for the backup and its restore.
    virtual std::vector<std::string> GetValueNames() = 0;
    virtual std::optional<RegValue> ReadValue(std::string_view name) = 0;
    virtual ChangeResult WriteValue(std::string_view name, const RegValue& value) = 0;
    // Sub-key names of the open key, in enumeration order.
    virtual std::vector<std::string> GetKeyNames() = 0;
    // The open key's own name as stored, asked of the key itself; nullopt
    // where the store cannot say (then it is found among its parent's).
    virtual std::optional<std::string> OpenKeyName() { return std::nullopt; }
    virtual ChangeResult DeleteValue(std::string_view name) = 0;
    // Deletes a key (relative as above) with all its sub-keys, deepest first.
    virtual ChangeResult DeleteKey(std::string_view path) = 0;
    // Whether the key (relative as above) and all below it can be walked
    // whole, as its backup and its deletion walk it: refused with the reason
    // where the store is damaged there (a key met twice, a name no path can
    // carry) or holds more than any real registry. The running registry
    // keeps itself whole.
    virtual ChangeResult CheckKeyTree(std::string_view path) {
        (void)path;
        return ChangeResult::Done();
    }
};

enum class RegAccess { Read, ReadWrite };

struct ProcessEntry {
    std::uint32_t ProcessId = 0;
    std::string ExeFile; // as the snapshot reports it: a full path or a bare name
};

// A snapshot of the running processes, walked first to last.
class ProcessSnapshot {
  public:
    virtual ~ProcessSnapshot() = default;
    virtual bool First(ProcessEntry& entry) = 0;
    virtual bool Next(ProcessEntry& entry) = 0;
};

// File attribute bits as find-first reports them.
enum : std::uint32_t {
    AttrReadOnly = 0x1,
    AttrHidden = 0x2,
    AttrSystem = 0x4,
    AttrDirectory = 0x10,
    AttrArchive = 0x20,
    AttrReparsePoint = 0x400,
};

struct FindData {
    std::string Name;
    std::string AlternateName; // short 8.3 name, empty when the file system keeps none
    std::uint32_t Attributes = 0;
};

class FileFind {
  public:
    virtual ~FileFind() = default;
    virtual bool Next(FindData& data) = 0;
};

// What the file system says about a file's or folder's security.
struct SecurityReading {
    enum class State {
        Missing,    // nothing there
        Unreadable, // there, but its descriptor cannot be read
        NotKept,    // the file system keeps no Windows security (a plain Linux folder)
        Known,
    };
    State Status = State::Missing;
    bool ReparsePoint = false; // a link, junction or other reparse point
    bool Directory = false;
    std::string Descriptor;  // self-relative bytes, when Known
    std::uint64_t Bytes = 0; // a file's length, where HeldFolder::Look read it
};

// Which file or folder this is, whatever name reached it (a short name, a
// long one, another form of the path): its volume and its number there.
struct FileIdentity {
    std::uint64_t Volume = 0;
    std::uint64_t Index = 0;
    bool Known = true; // false where it could not be read: then it is the same as nothing
    bool operator==(const FileIdentity& other) const {
        return Known && other.Known && Volume == other.Volume && Index == other.Index;
    }
};

// A file inside a held folder: its security and its bytes, read through one
// handle, so that what was checked is what was read.
struct HeldFileReading {
    SecurityReading Security; // Missing: no such file
    bool TooLarge = false;    // longer than the limit asked, so not read
    std::optional<std::string> Bytes;
};

class HeldFolder;

// What holding a folder came to: the folder, or why not.
struct HeldFolderResult {
    std::unique_ptr<HeldFolder> Folder;
    bool Missing = false; // a folder on the way is not there
    std::string Link;     // the first folder on the way that is a link
    // Why not held, with the system's code (a missing folder too); done when
    // held or a link.
    ChangeResult Failure = ChangeResult::Done();
};

// A folder held open with every folder above it, from the drive root down,
// none of them a link: nobody can rename, delete or replace one of them
// until it is let go, and what lies inside is reached relative to the held
// folder, never through a path looked up again. A check made through it
// holds until the change it guards is made through it.
class HeldFolder {
  public:
    // One folder on the way, read through its held handle.
    struct Step {
        std::string Path;
        FileIdentity Identity;
        SecurityReading Security;
    };

    virtual ~HeldFolder() = default;
    // The drive root first, this folder last.
    virtual const std::vector<Step>& Way() const = 0;
    // A folder inside, held as this one.
    virtual HeldFolderResult Hold(std::string_view name) = 0;
    // An entry inside, looked at without following a link.
    virtual SecurityReading Look(std::string_view name) = 0;
    // The names of the entries inside; nullopt when it cannot be listed.
    virtual std::optional<std::vector<std::string>> Names() = 0;
    // Gives a file or folder inside this descriptor's owner and access list,
    // through a handle opened without following a link. Refused for a link
    // (LinkNotRemovable) and for a file that has other names elsewhere,
    // whose permissions are theirs too.
    virtual ChangeResult Permit(std::string_view name, std::string_view descriptor) = 0;
    // A file inside, never a link or a folder; read when at most limit bytes.
    virtual HeldFileReading Read(std::string_view name, std::size_t limit) = 0;
    // Moves the entry (a file, or a folder with what it holds; never a link)
    // into target under a name that must not exist there. A file on another
    // volume is copied, compared and then deleted. A descriptor, unless
    // empty, is given to the entry through the handle that moves it, before
    // it moves: what it lands with is what it had.
    virtual ChangeResult MoveTo(std::string_view name, HeldFolder& target,
                                std::string_view targetName, std::string_view descriptor) = 0;
    // Deletes a file or an empty folder inside, through a handle opened
    // without following a link; a link is refused (LinkNotRemovable), a
    // folder not empty too.
    virtual ChangeResult Delete(std::string_view name) = 0;
};

// A file that grows by records, open for them while this lives: nobody else
// may write it meanwhile.
class AppendingFile {
  public:
    virtual ~AppendingFile() = default;
    // Adds the bytes at the end and flushes them. Stopped at any moment, the
    // file holds what it held and perhaps the first part of the bytes, which
    // its reader must recognise as cut short.
    virtual ChangeResult Append(std::string_view bytes) = 0;
};

struct AppendingFileResult {
    std::unique_ptr<AppendingFile> File;
    ChangeResult Failure = ChangeResult::Done(); // why not opened
};

// The folders held on the way to each change, shared by the changes that
// follow while this lives (one removal, one restore).
class SharedFolderHolds {
  public:
    virtual ~SharedFolderHolds() = default;
};

struct LocalTime {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

// A moment in Coordinated Universal Time, to the second.
struct UtcTime {
    int Year = 1970, Month = 1, Day = 1;
    int Hour = 0, Minute = 0, Second = 0;
    bool operator==(const UtcTime&) const = default;
};

// The registry of the system the program looks at.
class RegistryServices {
  public:
    virtual ~RegistryServices() = default;
    virtual std::unique_ptr<Registry> CreateRegistry(RegAccess access) = 0;
    // Writes registry changes the system holds back (the hive files of an
    // installation that is not running); the running registry holds nothing
    // back. Each changed file is first offered to keepOriginal as it still
    // is; a file it cannot keep, or that cannot be written, keeps none of
    // its changes. When some were dropped: why the first of them was.
    virtual ChangeResult CommitRegistryChanges(
        const std::function<ChangeResult(const std::string& file)>& keepOriginal) {
        (void)keepOriginal;
        return ChangeResult::Done();
    }
};

// The running processes.
class ProcessServices {
  public:
    virtual ~ProcessServices() = default;
    // nullptr when no snapshot can be taken.
    virtual std::unique_ptr<ProcessSnapshot> CreateProcessSnapshot() = 0;
    // Why there are no processes to look at, for the log (a system that is
    // not running has none); empty where processes run.
    virtual std::string NoProcessesReason() = 0;
    // Opens the process with the terminate right only and ends it with exit
    // code 0. The result is not examined by the scan, but tests read it.
    virtual bool TerminateProcessById(std::uint32_t processId) = 0;
    virtual void Pause(unsigned milliseconds) = 0;
};

// Where the system's folders are and what the file system holds: all the
// scan looks at.
class FileLookup {
  public:
    virtual ~FileLookup() = default;
    // Directories are reported without a trailing backslash.
    virtual std::string SystemDirectory() = 0;
    virtual std::string WindowsDirectory() = 0;
    // The machine-wide application data folder (ProgramData; All Users'
    // Application Data on older Windows).
    virtual std::string CommonAppDataDirectory() = 0;
    virtual bool FileExists(std::string_view path) = 0;
    virtual bool DirectoryExists(std::string_view path) = 0;
    // Every attribute, names matched without regard to letter case.
    // nullptr when nothing matches or the listing cannot be started.
    virtual std::unique_ptr<FileFind> FindFirst(std::string_view pattern, FindData& first) = 0;
};

// Besides looking: changes to files and folders, their bytes and their
// security, for the removal, the backup and the files a program writes.
class FileServices : public FileLookup {
  public:
    virtual ChangeResult DeleteFile(std::string_view path) = 0;
    virtual ChangeResult RemoveDirectory(std::string_view path) = 0;
    // Deletes a folder with its whole contents; never follows a folder link.
    virtual ChangeResult DeleteTree(std::string_view path) = 0;
    // Creates or replaces a text file: in the ANSI code page when every
    // character fits it, otherwise in UTF-8 after a byte-order mark, so no
    // name is lost. Written as ReplaceWholeFile writes.
    virtual ChangeResult WriteReportFile(std::string_view path, std::string_view text) = 0;
    // Creates or replaces a file with these bytes, as ReplaceWholeFile does.
    virtual ChangeResult WriteBinaryFile(std::string_view path, std::string_view bytes) = 0;
    virtual std::optional<std::string> ReadBinaryFile(std::string_view path) = 0;
    // Writes the bytes to a new file beside path, flushes it and puts it in
    // the place of path in one rename, so that path holds a whole file, the
    // old one or the new one, whenever the program is stopped. A link at
    // path is replaced, never written through; a folder on the way that is
    // a link refuses the write (see LinkedFolderOnWay).
    virtual ChangeResult ReplaceWholeFile(std::string_view path, std::string_view bytes) = 0;
    // Opens an existing file (never a link, never a folder) for records
    // added at its end, kept open for them: one open, not one per record.
    virtual AppendingFileResult OpenForAppending(std::string_view path) = 0;
    // The first folder on the way to path, below the drive root, that is a
    // link or other reparse point, where a file written for the user would
    // be led anywhere; empty when there is none.
    virtual std::string LinkedFolderOnWay(std::string_view path) {
        (void)path;
        return {};
    }
    // Creates a folder and any missing parent folders.
    virtual ChangeResult CreateFolder(std::string_view path) = 0;
    // Creates one folder, whose parent exists, with this self-relative
    // security descriptor from the start. Refused when it exists already or
    // cannot be made; a system that keeps no security makes a plain folder.
    virtual ChangeResult CreatePrivateFolder(std::string_view path,
                                             std::string_view descriptor) = 0;
    // Gives an existing file or folder this descriptor's owner and access
    // list, inheriting nothing from above; what a folder holds keeps its own.
    virtual ChangeResult SetSecurity(std::string_view path, std::string_view descriptor) = 0;
    // Never follows a link: a link reads as a reparse point.
    virtual SecurityReading ReadSecurity(std::string_view path) = 0;
    // The SID of the user this program runs as ("S-1-5-21-..."); empty
    // where no Windows user runs it.
    virtual std::string RunningUserSid() = 0;
    // Moves a file or a folder tree to a path that must not exist yet: a
    // rename on the same volume; a file on another volume is copied, compared
    // and then deleted. A link is refused (LinkNotRemovable): Wine renames
    // what a link leads to instead of the link.
    virtual ChangeResult MovePath(std::string_view from, std::string_view to) = 0;
    // Copies a file that may be in use (it only needs to be readable) and
    // compares the copy with it.
    virtual ChangeResult CopyFileVerified(std::string_view from, std::string_view to) = 0;
    // Asks Windows to delete the file at its next start.
    virtual ChangeResult DeleteAtRestart(std::string_view path) = 0;
    // Takes that deletion of the file back; done when none was asked for.
    // tookOut says whether one was asked for and is now taken back.
    virtual ChangeResult CancelDeleteAtRestart(std::string_view path, bool& tookOut) = 0;
    // The folder and every folder above it, held (HeldFolder).
    virtual HeldFolderResult HoldFolder(std::string_view path) = 0;
    // While the object returned lives, the folders a change holds on its way
    // stay held and serve the changes after it, each new folder held below
    // the deepest one still held: a folder stays held with every folder
    // above it from its check on, so a path through them still reaches what
    // was checked. A change that moves or deletes a folder lets go of them
    // first where they stand in its way. One at a time.
    virtual std::unique_ptr<SharedFolderHolds> ShareHeldFolders() {
        return std::make_unique<SharedFolderHolds>();
    }
    virtual std::string ExecutablePath() = 0;
    virtual std::string FullPath(std::string_view fileName) = 0;
};

// The time and the machine's name.
class ClockServices {
  public:
    virtual ~ClockServices() = default;
    virtual std::string CurrentDateText() = 0; // short date format
    virtual std::string CurrentTimeText() = 0; // long time format
    virtual LocalTime CurrentLocalTime() = 0;
    virtual UtcTime CurrentUtcTime() = 0;
    // Milliseconds from a fixed moment, never going back: for intervals.
    virtual std::uint64_t TickCount() = 0;
    // The name of this computer, as the network knows it.
    virtual std::string ComputerName() = 0;
};

// Every service above in one object, as a program owns and hands them out:
// the scan and the removal each take the ones they call. Everything but a
// desktop: quorvex-offline has no more than this.
class SystemServices : public RegistryServices,
                       public ProcessServices,
                       public FileServices,
                       public ClockServices {};

} // namespace quorvex
