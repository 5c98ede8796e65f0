#include "review/Restore.h"

#include "core/Text.h"
#include "review/Backup.h"
#include "review/RegFile.h"
#include "scan/ScanRegistry.h"

#include <algorithm>

namespace quorvex {

namespace {

std::optional<std::vector<BackupEntry>> ReadManifest(SystemServices& system,
                                                     const std::string& folder) {
    auto text = system.ReadBinaryFile(folder + "\\" + std::string(ManifestName));
    return text ? ParseManifest(*text) : std::nullopt;
}

void RestoreItem(SystemServices& system, const std::string& folder, const BackupEntry& entry,
                 RestoreResult& result) {
    const std::string& origin = entry.Origin;
    if (system.FileExists(origin) || system.DirectoryExists(origin)) {
        result.Skipped.push_back(origin + ": exists");
        return;
    }
    std::string stored = folder + "\\" + entry.Stored;
    if (!system.FileExists(stored) && !system.DirectoryExists(stored)) {
        result.Skipped.push_back(origin + ": not in the backup (restored already?)");
        return;
    }
    std::string parent = ExtractFileDir(origin);
    if (!parent.empty() && !system.DirectoryExists(parent))
        system.CreateFolder(parent);
    if (ChangeResult moved = system.MovePath(stored, origin); moved)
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
    const RegRoot root = RootKeyFromName(rootName);
    // Any other name would be taken for the classes root.
    if (root == RegRoot::ClassesRoot && !SameTextAscii(rootName, "HKEY_CLASSES_ROOT"))
        return {std::nullopt, path};
    return {root, path};
}

bool ValueThere(Registry& registry, const WrittenValue& value) {
    KeyPlace place = PlaceOf(value.Key);
    registry.SetRoot(*place.Root);
    bool there = registry.OpenKey(place.Path, false) && registry.ValueExists(value.Name);
    registry.CloseKey();
    return there;
}

void RestoreKey(Registry& registry, const RegFileKey& key, RestoreResult& result,
                std::vector<WrittenValue>& written) {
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
        if (registry.ValueExists(value.Name))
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

RestoreResult RestoreBackup(SystemServices& system, const std::string& folder) {
    RestoreResult result;
    auto entries = ReadManifest(system, folder);
    auto regBytes = system.ReadBinaryFile(folder + "\\" + std::string(RegistryFileName));
    auto regText = regBytes ? DecodeRegFile(*regBytes) : std::nullopt;
    auto keys = regText ? ParseRegFile(*regText) : std::nullopt;
    if (!entries || !keys)
        return result;
    result.Readable = true;
    // The last item removed goes back first: a file may have gone before the
    // folder that held it, and the folder must be back before the file.
    for (auto entry = entries->rbegin(); entry != entries->rend(); ++entry)
        if (entry->Kind == "file" || entry->Kind == "folder")
            RestoreItem(system, folder, *entry, result);
    auto registry = system.CreateRegistry(RegAccess::ReadWrite);
    std::vector<WrittenValue> written;
    for (const RegFileKey& key : *keys)
        RestoreKey(*registry, key, result, written);
    // A value counts as put back once the system keeps it: changes it holds
    // back may still fail to be written.
    if (!system.CommitRegistryChanges([](const std::string&) { return true; }))
        for (const WrittenValue& value : written)
            if (!ValueThere(*registry, value)) {
                --result.Restored;
                result.Skipped.push_back(value.Key.Path + ", value \"" + value.Name +
                                         "\": cannot be written");
            }
    return result;
}

std::vector<BackupSummary> ListBackups(SystemServices& system) {
    std::vector<BackupSummary> backups;
    std::string root = BackupRoot(system);
    FindData entry;
    auto find = system.FindFirst(root + "\\*", entry);
    for (bool more = find != nullptr; more; more = find->Next(entry)) {
        if (!(entry.Attributes & AttrDirectory) || (entry.Attributes & AttrReparsePoint) ||
            entry.Name == "." || entry.Name == "..")
            continue;
        std::string folder = root + "\\" + entry.Name;
        // The registry files kept beside the items are no items of their own.
        if (auto entries = ReadManifest(system, folder))
            backups.push_back({folder, entry.Name,
                               static_cast<int>(std::count_if(
                                   entries->begin(), entries->end(),
                                   [](const BackupEntry& e) { return e.Kind != "hive"; }))});
    }
    std::sort(backups.begin(), backups.end(),
              [](const BackupSummary& a, const BackupSummary& b) { return a.Name < b.Name; });
    return backups;
}

} // namespace quorvex
