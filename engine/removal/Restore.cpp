#include "engine/removal/Restore.h"

#include "engine/core/RegistryRoots.h"
#include "engine/core/SecurityDescriptor.h"
#include "engine/core/Text.h"
#include "engine/core/UnicodeCase.h"
#include "engine/removal/Backup.h"
#include "engine/removal/BackupState.h"
#include "engine/removal/BackupTrust.h"
#include "engine/removal/ItemPermissions.h"
#include "engine/removal/RegFile.h"
#include "engine/removal/RestoreRules.h"

#include <algorithm>
#include <map>
#include <utility>

namespace quorvex {

namespace {

// No removal writes more: a manifest of MaxFindings items is a few hundred
// kilobytes, and a registry file of exported keys a few megabytes. A larger
// file is not read at all.
constexpr std::size_t MaxManifestBytes = 16u << 20;
constexpr std::size_t MaxRegistryFileBytes = 64u << 20;

// The folders of the backup that items are kept in ("items", "items"),
// each held from its check until the restore ends.
class KeptFolders {
  public:
    explicit KeptFolders(HeldFolder& backup) : backup_(backup) {}

    // Holds and checks every folder an item of the manifest is kept in;
    // the refusal's text when one cannot be trusted.
    std::string HoldAll(const std::vector<BackupEntry>& entries, std::string_view user) {
        for (const BackupEntry& entry : entries)
            if ((entry.Kind == "file" || entry.Kind == "folder") &&
                IsPathInsideBackup(entry.Stored))
                if (std::string problem = HoldFoldersOf(entry.Stored, user); !problem.empty())
                    return problem;
        return {};
    }

    // The folder an item is kept in, held; nullptr when it is not there.
    HeldFolder* FolderOf(std::string_view stored) {
        auto found = held_.find(AsciiUpper(ExtractFileDir(std::string(stored))));
        return found == held_.end() ? nullptr : found->second.get();
    }

  private:
    // From the top down: "items", "items", ... but not the item itself.
    std::string HoldFoldersOf(std::string_view stored, std::string_view user) {
        const std::vector<std::string_view> parts = SplitPath(stored);
        HeldFolder* parent = &backup_;
        std::string inside;
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            if (!inside.empty())
                inside += '\\';
            inside += parts[i];
            auto& slot = held_[AsciiUpper(inside)];
            if (!slot) {
                HeldFolderResult held = parent->Hold(parts[i]);
                if (held.Missing)
                    return {}; // nothing kept there: nothing to put back from it
                if (!held.Folder)
                    return "its folder " + inside + " " +
                           (held.Link.empty() ? "cannot be opened (" + held.Failure.Text() + ")"
                                              : std::string("is a link to another place"));
                if (std::string problem = TrustProblem(held.Folder->Way().back().Security, user);
                    !problem.empty())
                    return "its folder " + inside + " " + problem;
                slot = std::move(held.Folder);
            }
            parent = slot.get();
        }
        return {};
    }

    HeldFolder& backup_;
    std::map<std::string, std::unique_ptr<HeldFolder>> held_; // by upper-cased path inside
};

// What a folder item holds gets back what it had (back), each file and
// folder inside the backup, where no one else can have put anything in its
// place; or is made private again (a move that failed).
void PermitWithinItem(HeldFolder& item, const BackupEntry& entry, bool back) {
    if (entry.Within.empty())
        return;
    const std::string privateOne = FormatSecurityDescriptor(PrivateFolderDescriptor());
    PermitWithin(item, !back, [&](const std::string& path) {
        const auto had = entry.Within.find(path);
        if (had == entry.Within.end() || !ParseSecurityDescriptor(had->second))
            return std::string(); // none kept for it: it stays private
        return back ? had->second : privateOne;
    });
}

// The same for an item held by its name only while it is permitted: it must
// be let go before it moves.
void PermitWithinItem(HeldFolder& keptIn, const std::string& name, const BackupEntry& entry,
                      bool back) {
    if (entry.Within.empty())
        return;
    if (HeldFolderResult item = keptIn.Hold(name); item.Folder)
        PermitWithinItem(*item.Folder, entry, back);
}

// Moves into a folder that exists what it lacks of the folder kept in the
// backup, folder by folder; nothing there is replaced, no link is entered.
// Each file or folder left in the backup is named. True when any moved.
bool MergeInto(HeldFolder& kept, HeldFolder& there, const std::string& origin,
               RestoreResult& result) {
    std::optional<std::vector<std::string>> names = kept.Names();
    if (!names) {
        result.LeftWithin.push_back(origin + ": cannot be listed in the backup");
        return false;
    }
    bool moved = false;
    for (const std::string& name : *names) {
        const std::string path = origin + "\\" + name;
        const SecurityReading inBackup = kept.Look(name);
        const SecurityReading inPlace = there.Look(name);
        if (inBackup.ReparsePoint || inPlace.ReparsePoint)
            result.LeftWithin.push_back(path + ": reached through a link");
        else if (inPlace.Status == SecurityReading::State::Missing) {
            if (ChangeResult move = kept.MoveTo(name, there, name, ""); move)
                moved = true;
            else
                result.LeftWithin.push_back(path + ": " + move.Text());
        } else if (inBackup.Directory && inPlace.Directory) {
            HeldFolderResult from = kept.Hold(name);
            HeldFolderResult to = there.Hold(name);
            if (from.Folder && to.Folder)
                moved = MergeInto(*from.Folder, *to.Folder, path, result) || moved;
            else
                result.LeftWithin.push_back(path + ": cannot be opened");
        } else
            result.LeftWithin.push_back(path + ": exists");
    }
    return moved;
}

// A folder item whose folder is there again: what it lacks goes back.
void MergeFolderItem(FileServices& files, HeldFolder& keptIn, const std::string& storedName,
                     const BackupEntry& entry, RestoreResult& result) {
    const std::string& origin = entry.Origin;
    HeldFolderResult kept = keptIn.Hold(storedName);
    HeldFolderResult there = files.HoldFolder(origin);
    if (!there.Link.empty() || !kept.Link.empty()) {
        result.Skipped.push_back(origin + ": reached through a link");
        return;
    }
    if (!kept.Folder || !there.Folder) {
        result.Skipped.push_back(origin + ": " +
                                 (kept.Folder ? there.Failure : kept.Failure).Text());
        return;
    }
    // What moves lands with what it had; what stays is private again.
    PermitWithinItem(*kept.Folder, entry, true);
    const std::size_t named = result.LeftWithin.size();
    const bool moved = MergeInto(*kept.Folder, *there.Folder, origin, result);
    PermitWithinItem(*kept.Folder, entry, false);
    if (moved)
        result.PutBack.push_back(origin);
    else if (result.LeftWithin.size() == named)
        result.InPlace.push_back(origin); // an empty folder, there again
    else
        result.Skipped.push_back(origin + ": exists, with all it held");
}

void RestoreItem(FileServices& files, KeptFolders& kept, const BackupEntry& entry,
                 RestoreResult& result) {
    const std::string& origin = entry.Origin;
    if (!IsPathInsideBackup(entry.Stored)) {
        result.Skipped.push_back(origin + ": kept outside the backup folder (" + entry.Stored +
                                 ")");
        return;
    }
    if (!IsFullLocalPath(origin)) {
        result.Skipped.push_back(origin + ": not a full local path");
        return;
    }
    HeldFolder* keptIn = kept.FolderOf(entry.Stored);
    const std::string storedName = ExtractFileName(entry.Stored);
    const SecurityReading item = keptIn ? keptIn->Look(storedName) : SecurityReading{};
    const bool inBackup = item.Status != SecurityReading::State::Missing;
    const bool folderThere = files.DirectoryExists(origin);
    const bool inPlace = files.FileExists(origin) || folderThere;
    // A file that was in use was copied and is to go when Windows restarts:
    // put back, or still in place, it stays. Where that deletion cannot be
    // taken back, the copy stays in the backup.
    if (entry.How == "copied" && (inPlace || inBackup)) {
        bool tookOut = false;
        if (ChangeResult kept = files.CancelDeleteAtRestart(origin, tookOut); !kept) {
            result.Skipped.push_back(origin + ": its deletion at restart cannot be taken back (" +
                                     kept.Text() + ")");
            return;
        }
        if (tookOut)
            result.NoLongerDeletedAtRestart.push_back(origin);
    }
    // A removal cut short may have listed an item it never moved, a file in
    // use is still in its place until the restart, and what was put back
    // before is no longer in the backup: nothing to do.
    if ((!inBackup && inPlace) || (inPlace && entry.How == "copied")) {
        result.InPlace.push_back(origin);
        return;
    }
    if (inPlace && entry.Kind == "folder" && folderThere && item.Directory && !item.ReparsePoint) {
        MergeFolderItem(files, *keptIn, storedName, entry, result);
        return;
    }
    if (inPlace) {
        result.Skipped.push_back(origin + ": exists");
        return;
    }
    if (!inBackup) {
        result.Skipped.push_back(origin + ": not in the backup");
        return;
    }
    const std::string parent = ExtractFileDir(origin);
    if (!files.DirectoryExists(parent))
        files.CreateFolder(parent);
    HeldFolderResult target = files.HoldFolder(parent);
    if (item.ReparsePoint || !target.Link.empty()) {
        result.Skipped.push_back(origin + ": reached through a link");
        return;
    }
    if (!target.Folder) {
        result.Skipped.push_back(origin + ": " + target.Failure.Text());
        return;
    }
    // What it had before the removal, where that is a descriptor at all.
    const std::string permissions =
        ParseSecurityDescriptor(entry.Permissions) ? entry.Permissions : std::string();
    PermitWithinItem(*keptIn, storedName, entry, true);
    if (ChangeResult moved =
            keptIn->MoveTo(storedName, *target.Folder, ExtractFileName(origin), permissions);
        moved)
        result.PutBack.push_back(origin);
    else {
        PermitWithinItem(*keptIn, storedName, entry, false);
        result.Skipped.push_back(origin + ": " + moved.Text());
    }
}

// What became of one key or value item of the manifest.
struct RegistryItem {
    bool Asked = false;
    bool Seen = false;                 // registry.reg holds some of it
    int Changed = 0;                   // values written, keys made
    std::vector<std::string> Problems; // "KEY, value "X": exists"
    std::string FirstReason;
};

void NoteProblem(RegistryItem& item, const std::string& name, const std::string& reason) {
    if (item.Problems.empty())
        item.FirstReason = reason;
    item.Problems.push_back(name + ": " + reason);
}

struct WrittenValue {
    const RegFileKey& Key;
    std::string Name;
    std::size_t Item;
};

struct KeyPlace {
    std::optional<RegRoot> Root; // nullopt: a root key of no known name
    std::string Path;
};

// A key named with its root: "HKEY_LOCAL_MACHINE\Software\Comet".
KeyPlace PlaceOf(const std::string& key) {
    std::size_t slash = key.find('\\');
    std::string rootName = key.substr(0, slash);
    std::string path = slash == std::string::npos ? std::string() : key.substr(slash + 1);
    return {ParseRootKeyName(rootName), path};
}

bool ValueThere(Registry& registry, const std::string& key, const std::string& name) {
    KeyPlace place = PlaceOf(key);
    if (!place.Root)
        return false;
    registry.SetRoot(*place.Root);
    bool there = registry.OpenKey(place.Path, false) && registry.ValueExists(name);
    registry.CloseKey();
    return there;
}

void RestoreKey(Registry& registry, const RegFileKey& key, const ManifestCoverage& coverage,
                std::vector<RegistryItem>& items, RestoreResult& result,
                std::vector<WrittenValue>& written) {
    if (!coverage.CoversAnyOf(key.Path)) {
        result.LeftWithin.push_back(key.Path + ": not listed in the manifest");
        return;
    }
    const std::optional<std::size_t> keyItem = coverage.ItemOfKey(key.Path);
    const bool keyAsked = keyItem && items[*keyItem].Asked;
    // Each value asked for, with the item it belongs to.
    std::vector<std::pair<const RegFileValue*, std::size_t>> values;
    for (const RegFileValue& value : key.Values)
        if (auto item = coverage.ItemOfValue(key.Path, value.Name); !item)
            result.LeftWithin.push_back(ValueItemName(key.Path, value.Name) +
                                        ": not listed in the manifest");
        else if (items[*item].Asked)
            values.emplace_back(&value, *item);
    if (!keyAsked && values.empty())
        return;
    if (keyAsked)
        items[*keyItem].Seen = true;
    for (const auto& [value, item] : values)
        items[item].Seen = true;
    auto failAll = [&](const std::string& reason) {
        if (keyAsked)
            NoteProblem(items[*keyItem], key.Path, reason);
        for (const auto& [value, item] : values)
            NoteProblem(items[item], ValueItemName(key.Path, value->Name), reason);
    };
    KeyPlace place = PlaceOf(key.Path);
    if (!place.Root) {
        failAll("unknown root key");
        return;
    }
    registry.SetRoot(*place.Root);
    const bool existed = registry.KeyExists(place.Path);
    if (ChangeResult opened = registry.OpenKey(place.Path, true); !opened) {
        failAll("cannot be created (" + opened.Text() + ")");
        return;
    }
    if (!existed && keyAsked)
        ++items[*keyItem].Changed;
    for (const auto& [value, item] : values) {
        const std::string name = ValueItemName(key.Path, value->Name);
        if (registry.ValueExists(value->Name)) {
            if (registry.ReadValue(value->Name) != value->Value)
                NoteProblem(items[item], name, "exists");
        } else if (ChangeResult wrote = registry.WriteValue(value->Name, value->Value)) {
            ++items[item].Changed;
            written.push_back({key, value->Name, item});
        } else
            NoteProblem(items[item], name, "cannot be written (" + wrote.Text() + ")");
    }
    registry.CloseKey();
}

// Each key and value item ends in one list; what of a key put back was not
// is named besides (a key skipped whole is named once).
void SortRegistryItems(const std::vector<BackupEntry>& entries,
                       const std::vector<RegistryItem>& items, RestoreResult& result) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RegistryItem& item = items[i];
        if (!item.Asked || (entries[i].Kind != "key" && entries[i].Kind != "value"))
            continue;
        const std::string name = BackupItemName(entries[i]);
        if (!item.Seen)
            result.Skipped.push_back(name + ": not in " + std::string(RegistryFileName));
        else if (item.Changed > 0 || item.Problems.empty())
            (item.Changed > 0 ? result.PutBack : result.InPlace).push_back(name);
        else
            result.Skipped.push_back(name + ": " + item.FirstReason);
        if (item.Changed > 0)
            result.LeftWithin.insert(result.LeftWithin.end(), item.Problems.begin(),
                                     item.Problems.end());
    }
}

// Which items are asked for; the names asked that match none, in unknown.
std::vector<RegistryItem> AskedItems(const std::vector<BackupEntry>& entries,
                                     const std::vector<std::string>& only,
                                     std::vector<std::string>& unknown) {
    std::vector<RegistryItem> items(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        items[i].Asked = IsBackupItem(entries[i]) && only.empty();
    for (const std::string& name : only) {
        bool found = false;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (IsBackupItem(entries[i]) && SameTextUnicode(BackupItemName(entries[i]), name))
                items[i].Asked = found = true;
        if (!found)
            unknown.push_back(name);
    }
    return items;
}

// A backup's two files, read; Problem says why they cannot be, in the words
// of the list and of a refused put back.
struct ParsedBackup {
    std::optional<std::vector<BackupEntry>> Entries;
    std::optional<std::vector<RegFileKey>> Keys;
    std::string Problem;
};

ParsedBackup ParseBackupFiles(const HeldFileReading& manifest, const HeldFileReading& regFile) {
    ParsedBackup parsed;
    auto problemOf = [](std::string_view name, const HeldFileReading& reading) {
        const std::string its = "its " + std::string(name);
        if (reading.Security.Status == SecurityReading::State::Missing)
            return its + " is missing";
        if (reading.TooLarge)
            return its + " is larger than any removal writes";
        return its + " cannot be read";
    };
    int badLine = 0;
    if (manifest.Bytes)
        parsed.Entries = ParseManifest(*manifest.Bytes, &badLine);
    if (!parsed.Entries) {
        parsed.Problem = problemOf(ManifestName, manifest);
        if (manifest.Bytes)
            parsed.Problem += badLine > 0 ? ": line " + std::to_string(badLine)
                                          : std::string(": no line names its columns");
        return parsed;
    }
    auto regText = regFile.Bytes ? DecodeRegFile(*regFile.Bytes) : std::nullopt;
    parsed.Keys = regText ? ParseRegFile(*regText) : std::nullopt;
    if (!parsed.Keys)
        parsed.Problem = problemOf(RegistryFileName, regFile);
    return parsed;
}

} // namespace

RestoreResult RestoreBackup(RegistryServices& registries, FileServices& files, ClockServices& clock,
                            const std::string& folder, const std::vector<std::string>& only) {
    RestoreResult result;
    // The folders items go back into held once for all of them.
    const std::unique_ptr<SharedFolderHolds> sharing = files.ShareHeldFolders();
    // Held from the first check to the last move: what is put back is what
    // was checked.
    HeldFolderResult held = files.HoldFolder(folder);
    if (held.Missing)
        return result; // no backup there to read
    if (!held.Folder) {
        result.Refusal = RestoreRefusal(folder, held);
        return result;
    }
    HeldFolder& backup = *held.Folder;
    TrustCheck trust = CheckHeldBackup(files, backup);
    result.Refusal = trust.Refusal;
    result.Note = trust.Note;
    if (!trust)
        return result;
    const std::string user = files.RunningUserSid();
    HeldFileReading manifest = backup.Read(ManifestName, MaxManifestBytes);
    HeldFileReading regFile = backup.Read(RegistryFileName, MaxRegistryFileBytes);
    for (const auto& [name, reading] :
         {std::pair{ManifestName, &manifest}, std::pair{RegistryFileName, &regFile}}) {
        if (reading->Security.Status == SecurityReading::State::Missing)
            continue; // nothing to read, nothing restored
        if (std::string problem = TrustProblem(reading->Security, user); !problem.empty()) {
            result.Refusal = RestoreRefusal(folder, "its " + std::string(name), problem);
            return result;
        }
        if (reading->TooLarge) {
            result.Refusal = TooLargeRefusal(folder, name);
            return result;
        }
    }
    ParsedBackup parsed = ParseBackupFiles(manifest, regFile);
    if (!parsed.Problem.empty()) {
        // A folder holding nothing a removal writes holds no backup at all.
        if (HoldsABackup(backup))
            result.Problem = parsed.Problem;
        return result;
    }
    const std::vector<BackupEntry>* entries = &*parsed.Entries;
    const std::vector<RegFileKey>* keys = &*parsed.Keys;
    result.Readable = true;
    std::vector<RegistryItem> items = AskedItems(*entries, only, result.Unknown);
    if (!result.Unknown.empty())
        return result;
    result.Items = static_cast<int>(std::count_if(
        items.begin(), items.end(), [](const RegistryItem& item) { return item.Asked; }));
    if (std::string torn = TornRecordNote(manifest.Bytes, regFile.Bytes); !torn.empty())
        result.Note += (result.Note.empty() ? "" : "\r\n") + torn;
    KeptFolders kept(backup);
    if (std::string problem = kept.HoldAll(*entries, user); !problem.empty()) {
        result.Refusal = RestoreRefusal(folder, problem);
        return result;
    }
    // The last item removed goes back first: a file may have gone before the
    // folder that held it, and the folder must be back before the file.
    for (std::size_t i = entries->size(); i-- > 0;)
        if (items[i].Asked && ((*entries)[i].Kind == "file" || (*entries)[i].Kind == "folder"))
            RestoreItem(files, kept, (*entries)[i], result);
    auto registry = registries.CreateRegistry(RegAccess::ReadWrite);
    std::vector<WrittenValue> written;
    const ManifestCoverage coverage(*entries);
    for (const RegFileKey& key : *keys)
        RestoreKey(*registry, key, coverage, items, result, written);
    // A value counts as put back once the system keeps it: changes it holds
    // back may still fail to be written.
    const ChangeResult committed =
        registries.CommitRegistryChanges([](const std::string&) { return ChangeResult::Done(); });
    if (!committed)
        for (const WrittenValue& value : written)
            if (!ValueThere(*registry, value.Key.Path, value.Name)) {
                --items[value.Item].Changed;
                NoteProblem(items[value.Item], ValueItemName(value.Key.Path, value.Name),
                            "cannot be written (" + committed.Text() + ")");
            }
    SortRegistryItems(*entries, items, result);
    // The backups list tells when it was put back. Replaced whole while the
    // backup is still held: a kill leaves the old record or the new one.
    files.ReplaceWholeFile(folder + "\\" + std::string(PutBackRecordName),
                           MomentText(clock.CurrentLocalTime()));
    return result;
}

std::string_view UnreadableBackupRemedy() {
    return "What it saved is still in its folder: move each item of its items folder back by "
           "hand and import its registry.reg (reg import registry.reg), or delete the backup.";
}

std::string UnreadableBackupText(const std::string& folder, const std::string& problem) {
    if (problem.empty())
        return "No backup can be read in " + folder;
    return "The backup " + folder + " cannot be read: " + problem + ". Nothing was changed.\r\n" +
           std::string(UnreadableBackupRemedy());
}

// "C:\x\tsad.dll: exists": a path holds no ": " (its drive's colon is
// followed by a backslash), nor does a reason's start; a value's item ends
// with its quoted name (ValueItemName).
std::pair<std::string, std::string> SplitRestoreLine(const std::string& line) {
    const std::size_t value = line.find(", value \"");
    const std::size_t colon = value == std::string::npos ? line.find(": ") : line.rfind("\": ") + 1;
    if (colon == std::string::npos || colon == 0)
        return {line, ""};
    return {line.substr(0, colon), line.substr(colon + 2)};
}

std::string RestoredText(const std::string& folder, const RestoreResult& result) {
    std::string text = "Restored from " + folder + ": " + std::to_string(result.Restored()) +
                       " of " + std::to_string(result.Items) +
                       (result.Items == 1 ? " item" : " items") + " put back, " +
                       std::to_string(result.InPlace.size()) + " already in place, " +
                       std::to_string(result.Skipped.size()) + " skipped.";
    if (const std::size_t kept = result.NoLongerDeletedAtRestart.size(); kept > 0)
        text.append(" ")
            .append(std::to_string(kept))
            .append(" will no longer be deleted at restart.");
    return text;
}

namespace {

// Of the items, those in their places now: a file or folder at its path, a
// key or value in the registry.
int ItemsInPlace(RegistryServices& registries, FileLookup& files,
                 const std::vector<BackupEntry>& entries) {
    auto registry = registries.CreateRegistry(RegAccess::Read);
    int inPlace = 0;
    for (const BackupEntry& entry : entries) {
        bool there = false;
        if (entry.Kind == "file" || entry.Kind == "folder")
            there = files.FileExists(entry.Origin) || files.DirectoryExists(entry.Origin);
        else if (entry.Kind == "value")
            there = ValueThere(*registry, entry.Origin, entry.ValueName);
        else if (const KeyPlace place = PlaceOf(entry.Origin); entry.Kind == "key" && place.Root) {
            registry->SetRoot(*place.Root);
            there = registry->KeyExists(place.Path);
        }
        inPlace += there;
    }
    return inPlace;
}

} // namespace

std::optional<std::vector<BackupEntry>> ReadManifest(FileServices& files,
                                                     const std::string& folder) {
    HeldFolderResult held = files.HoldFolder(folder);
    if (!held.Folder)
        return std::nullopt;
    HeldFileReading manifest = held.Folder->Read(ManifestName, MaxManifestBytes);
    return manifest.Bytes ? ParseManifest(*manifest.Bytes) : std::nullopt;
}

std::vector<std::string> BackupFolders(FileServices& files) {
    std::vector<std::string> folders;
    std::string root = BackupRoot(files);
    FindData entry;
    auto find = files.FindFirst(root + "\\*", entry);
    for (bool more = find != nullptr; more; more = find->Next(entry))
        if ((entry.Attributes & AttrDirectory) && !(entry.Attributes & AttrReparsePoint) &&
            entry.Name != "." && entry.Name != "..")
            if (HeldFolderResult held = files.HoldFolder(root + "\\" + entry.Name);
                held.Folder && HoldsABackup(*held.Folder))
                folders.push_back(root + "\\" + entry.Name);
    // The names are the dates the backups were made.
    std::sort(folders.begin(), folders.end());
    return folders;
}

std::vector<BackupSummary> ListBackups(RegistryServices& registries, FileServices& files) {
    std::vector<BackupSummary> backups;
    const std::string user = files.RunningUserSid();
    for (const std::string& folder : BackupFolders(files)) {
        BackupSummary& backup =
            backups.emplace_back(BackupSummary{folder, ExtractFileName(folder)});
        HeldFolderResult held = files.HoldFolder(folder);
        if (!held.Folder) {
            backup.Problem = "its folder cannot be opened";
            continue;
        }
        backup.Bytes = BytesWithin(*held.Folder);
        const ParsedBackup parsed =
            ParseBackupFiles(held.Folder->Read(ManifestName, MaxManifestBytes),
                             held.Folder->Read(RegistryFileName, MaxRegistryFileBytes));
        backup.Problem = parsed.Problem;
        if (!parsed.Entries)
            continue;
        for (const BackupEntry& entry : *parsed.Entries)
            if (IsBackupItem(entry))
                backup.ItemNames.push_back(BackupItemName(entry));
        backup.Items = static_cast<int>(backup.ItemNames.size());
        backup.PutBackOn = PutBackMoment(*held.Folder, user);
        if (!backup.PutBackOn.empty())
            backup.InPlace = ItemsInPlace(registries, files, *parsed.Entries);
    }
    return backups;
}

std::string BackupStateText(const BackupSummary& backup) {
    if (!backup.Problem.empty())
        return "cannot be read: " + backup.Problem;
    if (backup.PutBackOn.empty())
        return "not put back";
    if (backup.InPlace >= backup.Items)
        return "put back on " + backup.PutBackOn;
    return "partly: " + std::to_string(backup.InPlace) + " of " + std::to_string(backup.Items) +
           " in place";
}

} // namespace quorvex
