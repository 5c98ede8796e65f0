#include "engine/removal/Restore.h"

#include "engine/core/RegistryRoots.h"
#include "engine/core/SecurityDescriptor.h"
#include "engine/core/Text.h"
#include "engine/removal/Backup.h"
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
void PermitWithinItem(HeldFolder& keptIn, const std::string& name, const BackupEntry& entry,
                      bool back) {
    if (entry.Within.empty())
        return;
    HeldFolderResult item = keptIn.Hold(name);
    if (!item.Folder)
        return;
    const std::string privateOne = FormatSecurityDescriptor(PrivateFolderDescriptor());
    PermitWithin(*item.Folder, !back, [&](const std::string& path) {
        const auto had = entry.Within.find(path);
        if (had == entry.Within.end() || !ParseSecurityDescriptor(had->second))
            return std::string(); // none kept for it: it stays private
        return back ? had->second : privateOne;
    });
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
    const bool inPlace = files.FileExists(origin) || files.DirectoryExists(origin);
    // A file that was in use was copied and is to go when Windows restarts:
    // put back, or still in place, it stays.
    if (entry.How == "copied" && (inPlace || inBackup))
        files.CancelDeleteAtRestart(origin);
    // A removal cut short may have listed an item it never moved, and a file
    // in use is still in its place until the restart: nothing to do.
    if (!inBackup && inPlace)
        return;
    if (inPlace && entry.How == "copied")
        return;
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
        ++result.Restored;
    else {
        PermitWithinItem(*keptIn, storedName, entry, false);
        result.Skipped.push_back(origin + ": " + moved.Text());
    }
}

struct WrittenValue {
    const RegFileKey& Key;
    std::string Name;
};

struct KeyPlace {
    std::optional<RegRoot> Root; // nullopt: a root key of no known name
    std::string Path;
};

KeyPlace PlaceOf(const RegFileKey& key) {
    std::size_t slash = key.Path.find('\\');
    std::string rootName = key.Path.substr(0, slash);
    std::string path = slash == std::string::npos ? std::string() : key.Path.substr(slash + 1);
    return {ParseRootKeyName(rootName), path};
}

bool ValueThere(Registry& registry, const WrittenValue& value) {
    KeyPlace place = PlaceOf(value.Key);
    registry.SetRoot(*place.Root);
    bool there = registry.OpenKey(place.Path, false) && registry.ValueExists(value.Name);
    registry.CloseKey();
    return there;
}

void RestoreKey(Registry& registry, const RegFileKey& key, const ManifestCoverage& coverage,
                RestoreResult& result, std::vector<WrittenValue>& written) {
    if (!coverage.CoversAnyOf(key.Path)) {
        result.Skipped.push_back(key.Path + ": not listed in the manifest");
        return;
    }
    KeyPlace place = PlaceOf(key);
    if (!place.Root) {
        result.Skipped.push_back(key.Path + ": unknown root key");
        return;
    }
    registry.SetRoot(*place.Root);
    if (ChangeResult opened = registry.OpenKey(place.Path, true); !opened) {
        result.Skipped.push_back(key.Path + ": cannot be created (" + opened.Text() + ")");
        return;
    }
    for (const RegFileValue& value : key.Values) {
        std::string name = key.Path + ", value \"" + value.Name + "\"";
        if (!coverage.CoversValue(key.Path, value.Name))
            result.Skipped.push_back(name + ": not listed in the manifest");
        else if (registry.ValueExists(value.Name))
            result.Skipped.push_back(name + ": exists");
        else if (ChangeResult wrote = registry.WriteValue(value.Name, value.Value)) {
            ++result.Restored;
            written.push_back({key, value.Name});
        } else
            result.Skipped.push_back(name + ": cannot be written (" + wrote.Text() + ")");
    }
    registry.CloseKey();
}

} // namespace

RestoreResult RestoreBackup(RegistryServices& registries, FileServices& files,
                            const std::string& folder) {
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
    auto entries = manifest.Bytes ? ParseManifest(*manifest.Bytes) : std::nullopt;
    auto regText = regFile.Bytes ? DecodeRegFile(*regFile.Bytes) : std::nullopt;
    auto keys = regText ? ParseRegFile(*regText) : std::nullopt;
    if (!entries || !keys)
        return result;
    result.Readable = true;
    if (std::string torn = TornRecordNote(manifest.Bytes, regFile.Bytes); !torn.empty())
        result.Note += (result.Note.empty() ? "" : "\r\n") + torn;
    KeptFolders kept(backup);
    if (std::string problem = kept.HoldAll(*entries, user); !problem.empty()) {
        result.Refusal = RestoreRefusal(folder, problem);
        return result;
    }
    // The last item removed goes back first: a file may have gone before the
    // folder that held it, and the folder must be back before the file.
    for (auto entry = entries->rbegin(); entry != entries->rend(); ++entry)
        if (entry->Kind == "file" || entry->Kind == "folder")
            RestoreItem(files, kept, *entry, result);
    auto registry = registries.CreateRegistry(RegAccess::ReadWrite);
    std::vector<WrittenValue> written;
    const ManifestCoverage coverage(*entries);
    for (const RegFileKey& key : *keys)
        RestoreKey(*registry, key, coverage, result, written);
    // A value counts as put back once the system keeps it: changes it holds
    // back may still fail to be written.
    const ChangeResult committed =
        registries.CommitRegistryChanges([](const std::string&) { return ChangeResult::Done(); });
    if (!committed)
        for (const WrittenValue& value : written)
            if (!ValueThere(*registry, value)) {
                --result.Restored;
                result.Skipped.push_back(value.Key.Path + ", value \"" + value.Name +
                                         "\": cannot be written (" + committed.Text() + ")");
            }
    return result;
}

std::string UnreadableBackupText(const std::string& folder) {
    return "No backup can be read in " + folder;
}

std::string RestoredText(const std::string& folder, const RestoreResult& result) {
    return "Restored from " + folder + ": " + std::to_string(result.Restored) + " put back.";
}

namespace {

// The manifest's bytes, read through the held folder; nullopt when there
// are none to read, or more than any removal writes (tooLarge).
std::optional<std::string> ManifestBytes(FileServices& files, const std::string& folder,
                                         bool& tooLarge) {
    HeldFolderResult held = files.HoldFolder(folder);
    if (!held.Folder)
        return std::nullopt;
    HeldFileReading manifest = held.Folder->Read(ManifestName, MaxManifestBytes);
    tooLarge = manifest.TooLarge;
    return manifest.Bytes;
}

} // namespace

std::optional<std::vector<BackupEntry>> ReadManifest(FileServices& files,
                                                     const std::string& folder) {
    bool tooLarge = false;
    auto bytes = ManifestBytes(files, folder, tooLarge);
    return bytes ? ParseManifest(*bytes) : std::nullopt;
}

std::vector<std::string> BackupFolders(FileServices& files) {
    std::vector<std::string> folders;
    std::string root = BackupRoot(files);
    FindData entry;
    auto find = files.FindFirst(root + "\\*", entry);
    for (bool more = find != nullptr; more; more = find->Next(entry))
        if ((entry.Attributes & AttrDirectory) && !(entry.Attributes & AttrReparsePoint) &&
            entry.Name != "." && entry.Name != ".." &&
            files.FileExists(root + "\\" + entry.Name + "\\" + std::string(ManifestName)))
            folders.push_back(root + "\\" + entry.Name);
    // The names are the dates the backups were made.
    std::sort(folders.begin(), folders.end());
    return folders;
}

std::vector<BackupSummary> ListBackups(FileServices& files, std::vector<std::string>* passedOver) {
    std::vector<BackupSummary> backups;
    for (const std::string& folder : BackupFolders(files)) {
        bool tooLarge = false;
        auto bytes = ManifestBytes(files, folder, tooLarge);
        if (tooLarge && passedOver)
            passedOver->push_back(folder + ": its manifest.txt is larger than any removal writes, "
                                           "so it was not read");
        // The registry files kept beside the items are no items of their own.
        if (auto entries = bytes ? ParseManifest(*bytes) : std::nullopt)
            backups.push_back({folder, ExtractFileName(folder),
                               static_cast<int>(std::count_if(
                                   entries->begin(), entries->end(),
                                   [](const BackupEntry& e) { return e.Kind != "hive"; }))});
    }
    return backups;
}

} // namespace quorvex
