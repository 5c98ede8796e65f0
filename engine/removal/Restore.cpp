#include "engine/removal/Restore.h"

#include "engine/core/RegistryRoots.h"
#include "engine/core/Text.h"
#include "engine/removal/Backup.h"
#include "engine/removal/BackupTrust.h"
#include "engine/removal/RegFile.h"
#include "engine/removal/RestoreRules.h"

#include <algorithm>

namespace quorvex {

namespace {

// The path and every folder above it, up to the drive, that is a link:
// nothing is put back through one.
bool ReachedThroughLink(FileServices& files, const std::string& path) {
    for (std::string part = path; part.find('\\') != std::string::npos; part = ExtractFileDir(part))
        if (files.ReadSecurity(part).ReparsePoint)
            return true;
    return false;
}

void RestoreItem(FileServices& files, const std::string& folder, const BackupEntry& entry,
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
    std::string stored = folder + "\\" + entry.Stored;
    const bool inBackup = files.FileExists(stored) || files.DirectoryExists(stored);
    const bool inPlace = files.FileExists(origin) || files.DirectoryExists(origin);
    // A removal cut short may have listed an item it never moved.
    if (!inBackup && inPlace)
        return;
    if (inPlace) {
        result.Skipped.push_back(origin + ": exists");
        return;
    }
    if (!inBackup) {
        result.Skipped.push_back(origin + ": not in the backup");
        return;
    }
    if (ReachedThroughLink(files, stored) || ReachedThroughLink(files, ExtractFileDir(origin))) {
        result.Skipped.push_back(origin + ": reached through a link");
        return;
    }
    std::string parent = ExtractFileDir(origin);
    if (!files.DirectoryExists(parent))
        files.CreateFolder(parent);
    if (ChangeResult moved = files.MovePath(stored, origin); moved)
        ++result.Restored;
    else
        result.Skipped.push_back(origin + ": " + SurvivalReasonText(moved.Failure));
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
    if (!registry.OpenKey(place.Path, true)) {
        result.Skipped.push_back(key.Path + ": cannot be created");
        return;
    }
    for (const RegFileValue& value : key.Values) {
        std::string name = key.Path + ", value \"" + value.Name + "\"";
        if (!coverage.CoversValue(key.Path, value.Name))
            result.Skipped.push_back(name + ": not listed in the manifest");
        else if (registry.ValueExists(value.Name))
            result.Skipped.push_back(name + ": exists");
        else if (registry.WriteValue(value.Name, value.Value)) {
            ++result.Restored;
            written.push_back({key, value.Name});
        } else
            result.Skipped.push_back(name + ": cannot be written");
    }
    registry.CloseKey();
}

} // namespace

RestoreResult RestoreBackup(RegistryServices& registries, FileServices& files,
                            const std::string& folder) {
    RestoreResult result;
    TrustCheck trust = CheckBackupToRestore(files, folder);
    result.Refusal = trust.Refusal;
    result.Note = trust.Note;
    if (!trust)
        return result;
    auto entries = ReadManifest(files, folder);
    auto regBytes = files.ReadBinaryFile(folder + "\\" + std::string(RegistryFileName));
    auto regText = regBytes ? DecodeRegFile(*regBytes) : std::nullopt;
    auto keys = regText ? ParseRegFile(*regText) : std::nullopt;
    if (!entries || !keys)
        return result;
    result.Readable = true;
    if (TrustCheck items = CheckItemFolders(files, folder, *entries); !items) {
        result.Refusal = items.Refusal;
        return result;
    }
    // The last item removed goes back first: a file may have gone before the
    // folder that held it, and the folder must be back before the file.
    for (auto entry = entries->rbegin(); entry != entries->rend(); ++entry)
        if (entry->Kind == "file" || entry->Kind == "folder")
            RestoreItem(files, folder, *entry, result);
    auto registry = registries.CreateRegistry(RegAccess::ReadWrite);
    std::vector<WrittenValue> written;
    const ManifestCoverage coverage(*entries);
    for (const RegFileKey& key : *keys)
        RestoreKey(*registry, key, coverage, result, written);
    // A value counts as put back once the system keeps it: changes it holds
    // back may still fail to be written.
    if (!registries.CommitRegistryChanges([](const std::string&) { return true; }))
        for (const WrittenValue& value : written)
            if (!ValueThere(*registry, value)) {
                --result.Restored;
                result.Skipped.push_back(value.Key.Path + ", value \"" + value.Name +
                                         "\": cannot be written");
            }
    return result;
}

std::string UnreadableBackupText(const std::string& folder) {
    return "No backup can be read in " + folder;
}

std::string RestoredText(const std::string& folder, const RestoreResult& result) {
    return "Restored from " + folder + ": " + std::to_string(result.Restored) + " put back.";
}

std::optional<std::vector<BackupEntry>> ReadManifest(FileServices& files,
                                                     const std::string& folder) {
    auto text = files.ReadBinaryFile(folder + "\\" + std::string(ManifestName));
    return text ? ParseManifest(*text) : std::nullopt;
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

std::vector<BackupSummary> ListBackups(FileServices& files) {
    std::vector<BackupSummary> backups;
    for (const std::string& folder : BackupFolders(files))
        // The registry files kept beside the items are no items of their own.
        if (auto entries = ReadManifest(files, folder))
            backups.push_back({folder, ExtractFileName(folder),
                               static_cast<int>(std::count_if(
                                   entries->begin(), entries->end(),
                                   [](const BackupEntry& e) { return e.Kind != "hive"; }))});
    return backups;
}

} // namespace quorvex
