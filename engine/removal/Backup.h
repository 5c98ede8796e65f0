#pragma once
// The backup of one removal: a folder under the machine's application data
// ("Quorvex\Backup\<yyyy-mm-dd hh.mm.ss>") into which files and folders are
// moved, "registry.reg" with every key and value removed, and "manifest.txt"
// listing each item, where it came from, how it was saved, and the family
// and the rule of the finding it was. Both files are made whole with the
// backup; each item's record is appended and flushed to both before the
// item it names goes.
#include "engine/core/BackupLocation.h"
#include "engine/core/Finding.h"
#include "engine/core/SystemServices.h"
#include "engine/removal/ItemPermissions.h"
#include "engine/removal/RegFile.h"
#include "engine/removal/RemovalTexts.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvex {

struct BackupEntry {
    // "file", "folder", "key", "value"; "hive": a registry file as it was
    // before the removal wrote its changes, kept for putting back by hand.
    std::string Kind;
    std::string How;    // "moved", "copied" (the original goes at restart), "exported"
    std::string Stored; // inside the backup folder: "items\3\tsad.dll", "registry.reg"
    std::string Origin; // a path, or a key with its root
    std::string ValueName;
    std::vector<RegFileKey> Registry; // what "exported" wrote
    // A file's or folder's own security descriptor (self-relative bytes) as
    // it was before it went: inside the backup it is private, and a restore
    // gives it back. Empty where none was read, and in older backups.
    std::string Permissions = {};
    // For a folder, what each file and folder below it had (ItemPermissions).
    PermissionsWithin Within = {};
    // The finding's family as the log prints it and the id of the rule that
    // found it; empty in backups made before they were recorded.
    std::string Family = {};
    std::string Rule = {};
};

// A moment as backups name it, "2026-12-13 19.31.05": a backup folder's
// name, and the record of a put back.
std::string MomentText(const LocalTime& time);

constexpr std::string_view ManifestName = "manifest.txt";
constexpr std::string_view RegistryFileName = "registry.reg";
constexpr std::string_view ItemsFolderName = "items";

class Backup {
  public:
    // The manifest tells how to put the backup back in the words of texts.
    Backup(FileServices& files, ClockServices& clock, const RemovalTexts& texts)
        : system_(files), clock_(clock), texts_(texts) {}

    // The folder is made on first use; why not when it cannot be.
    ChangeResult Open();
    const std::string& Folder() const { return folder_; }
    bool Empty() const { return entries_.empty(); }

    // Each item is a finding's, listed with the finding's family and rule.
    // Moves the file or folder it names into the backup; nothing changes on
    // failure.
    ChangeResult MoveIn(std::string_view kind, const Finding& finding);
    // Copies the file it names, which is in use, into the backup.
    ChangeResult CopyIn(const Finding& finding);
    // Copies a registry file, as it is, before the removal's changes replace it.
    ChangeResult KeepRegistryFile(const std::string& path);
    // Writes the key it names with everything below it, or the value it
    // names, into registry.reg; else why not (a name the files cannot carry,
    // limits, the backup stopped).
    ChangeResult ExportKey(Registry& registry, const Finding& finding);
    ChangeResult ExportValue(Registry& registry, const Finding& finding);
    // Takes back the last item when it could not be removed after all.
    void DropLast();
    // The same for a key that could not be deleted, unless the attempt took
    // some of it (the system deletes sub-keys one by one): then the export
    // stays, so that those can be put back. True when it was dropped.
    bool DropKeyIfUnchanged(Registry& registry, std::string_view rootName, const std::string& path);
    // Lets go of its files, kept open for the records added to them: the
    // removal is over, and a file open for writing cannot be read.
    void Close();
    // Takes the folder away again when every item resisted, so that it never
    // stands for the newest backup.
    void DiscardIfEmpty();
    // The backup could not be written on (its folder, its files, a full
    // disk): nothing more may be taken, since nothing more can be saved.
    // Why: DiskFull or NotSaved, with the code of the failure that stopped it.
    const std::optional<ChangeResult>& Stopped() const { return stopped_; }

  private:
    // Listed as the finding's item (an empty finding: no finding's).
    ChangeResult CopyIn(std::string_view kind, const std::string& path, const Finding& finding);
    std::string StoredPath(const std::string& path);
    std::string PermissionsOf(const std::string& path);
    PermissionsWithin PermissionsBelow(const std::string& path);
    void MakePrivate(std::string_view kind, const std::string& stored);
    ChangeResult Add(BackupEntry entry);
    ChangeResult AppendRecords(const BackupEntry& entry);
    ChangeResult AppendTo(std::unique_ptr<AppendingFile>& file, std::string_view name,
                          std::string_view bytes);
    ChangeResult WriteFiles();
    ChangeResult CreateItemFolder(const std::string& itemFolder);
    std::string NextItemFolder();
    // Stops the backup for failure and answers why it stopped.
    ChangeResult Stop(const ChangeResult& failure);

    FileServices& system_;
    ClockServices& clock_; // names each backup folder by the time it is made
    const RemovalTexts& texts_;
    std::string folder_;
    std::vector<BackupEntry> entries_;
    // Open from the first record added to each until either is replaced whole.
    std::unique_ptr<AppendingFile> manifestRecords_;
    std::unique_ptr<AppendingFile> registryRecords_;
    int items_ = 0;
    std::optional<ChangeResult> stopped_;
};

// Whether the folder holds any of what a removal writes into a backup (its
// manifest, its registry file, its items): one holding none is no backup.
bool HoldsABackup(HeldFolder& folder);

// What the backups list, the question before a restore, its result and the
// command line all count: a file, a folder, a key with everything below it,
// a value. The registry files kept beside them are no items of their own.
bool IsBackupItem(const BackupEntry& entry);
int CountBackupItems(const std::vector<BackupEntry>& entries);
// An item as the items list and a restore's result name it: a path, a key,
// or "KEY, value "NAME"".
std::string BackupItemName(const BackupEntry& entry);
// How a registry value is named as an item: KEY, value "NAME".
std::string ValueItemName(std::string_view keyPath, std::string_view valueName);

// The manifest's text and back. Its last line, cut short by a removal
// stopped while appending it, is left out. Where it cannot be read, badLine
// (when given) is the first line that is not as a removal writes it, 0 when
// no line names the columns.
std::string FormatManifest(const std::string& restoreCommand,
                           const std::vector<BackupEntry>& entries);
std::string ManifestLine(const BackupEntry& entry);
std::optional<std::vector<BackupEntry>> ParseManifest(std::string_view text,
                                                      int* badLine = nullptr);
// What a restore tells when either file ends in a record cut short; empty
// when both end whole.
std::string TornRecordNote(const std::optional<std::string>& manifest,
                           const std::optional<std::string>& registryFile);

} // namespace quorvex
