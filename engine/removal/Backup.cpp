#include "engine/removal/Backup.h"

#include "engine/core/RegistryLimits.h"
#include "engine/core/RegistryRoots.h"
#include "engine/core/SecurityDescriptor.h"
#include "engine/core/Text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <tuple>

namespace quorvex {

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
// The manifest's columns in the order they came. Older backups end them
// earlier, and their lines with them: at "value" (before items kept their
// permissions) or at "permissions" (before the family and the rule).
constexpr std::array<std::string_view, 8> Columns{"kind",  "saved",       "stored as", "origin",
                                                  "value", "permissions", "family",    "rule"};
constexpr std::size_t OldestColumns = 5;

// The header naming the first count columns.
std::string ColumnsLine(std::size_t count) {
    std::string line(Columns[0]);
    for (std::size_t i = 1; i < count; ++i) {
        line += '\t';
        line += Columns[i];
    }
    line += "\r\n";
    return line;
}

// Points registry at the root a finding names and gives that root's name;
// nullopt for a name of no root, which is then not exported.
std::optional<std::string_view> SelectRoot(Registry& registry, std::string_view rootName) {
    const std::optional<RegRoot> root = ParseRootKeyName(rootName);
    if (!root)
        return std::nullopt;
    registry.SetRoot(*root);
    return RootKeyName(*root);
}

std::string JoinKey(std::string_view parent, std::string_view name) {
    return parent.empty() ? std::string(name) : std::string(parent) + "\\" + std::string(name);
}

// A name the manifest can carry in its column: no tab, no line break.
bool ManifestCanHold(std::string_view field) {
    return field.find_first_of("\t\r\n") == std::string_view::npos;
}

// What an export holds, or why it holds nothing.
struct Exported {
    std::vector<RegFileKey> Keys;
    SurvivalReason Problem = SurvivalReason::None;
};

// The values of the open key into values; the reason when one cannot be
// read or written down.
ChangeResult ReadValues(Registry& registry, std::vector<RegFileValue>& values) {
    for (std::string& name : registry.GetValueNames()) {
        auto value = registry.ReadValue(name);
        if (!value)
            return ChangeResult::Failed(SurvivalReason::NotSaved);
        if (!RegFileCanName(name))
            return ChangeResult::Failed(SurvivalReason::NameNotSavable);
        values.push_back({std::move(name), std::move(*value)});
    }
    return ChangeResult::Done();
}

// The name as stored among names, which the scan spells in its own letter case.
std::string StoredName(const std::vector<std::string>& names, std::string_view name) {
    for (const std::string& stored : names)
        if (SameTextAscii(stored, name))
            return stored;
    return std::string(name);
}

// A key path spelled as the registry stores it, so that a restore writes the
// names back exactly.
// Each key is asked its own name first: its parent may hold thousands. A
// store that cannot say is not asked again.
std::string StoredKeyPath(Registry& registry, std::string_view path) {
    std::string stored;
    bool ask = true;
    for (std::string_view part : SplitPath(path)) {
        registry.CloseKey();
        std::optional<std::string> own;
        if (ask && registry.OpenKey(JoinKey(stored, std::string(part)), false)) {
            own = registry.OpenKeyName();
            ask = own.has_value();
        }
        registry.CloseKey();
        if (own && SameTextAscii(*own, part)) {
            stored = JoinKey(stored, *own);
            continue;
        }
        std::vector<std::string> names;
        if (registry.OpenKey(stored, false)) // the empty path opens the root itself
            names = registry.GetKeyNames();
        stored = JoinKey(stored, StoredName(names, part));
    }
    registry.CloseKey();
    return stored;
}

// The key and all keys below it, each before its sub-keys, as an import
// needs them. Its own stack: keys can nest deeper than a call stack allows.
// A tree that no registry Windows wrote holds (too deep, too many keys or
// bytes, names no path can carry) or that the file cannot carry is not
// exported: nothing of it is written.
Exported ExportTree(Registry& registry, std::string_view rootName, const std::string& path) {
    struct Pending {
        std::string Key;
        std::size_t Depth;
    };
    Exported tree;
    std::size_t bytes = 0;
    std::vector<Pending> pending{{StoredKeyPath(registry, path), 0}};
    const auto refused = [&](SurvivalReason reason) {
        registry.CloseKey();
        return Exported{{}, reason};
    };
    while (!pending.empty()) {
        Pending next = std::move(pending.back());
        pending.pop_back();
        registry.CloseKey();
        if (tree.Keys.size() == MaxKeysPerFinding)
            return refused(SurvivalReason::BeyondLimits);
        if (!RegFileCanNameKey(next.Key))
            return refused(SurvivalReason::NameNotSavable);
        if (!registry.OpenKey(next.Key, false))
            return refused(SurvivalReason::NotSaved);
        RegFileKey key{std::string(rootName) + "\\" + next.Key, {}};
        if (ChangeResult read = ReadValues(registry, key.Values); !read)
            return refused(read.Reason());
        bytes += key.Path.size();
        for (const RegFileValue& value : key.Values)
            bytes += value.Name.size() + value.Value.Data.size();
        if (bytes > MaxBytesPerFinding)
            return refused(SurvivalReason::BeyondLimits);
        tree.Keys.push_back(std::move(key));
        std::vector<std::string> names = registry.GetKeyNames();
        if (!names.empty() && next.Depth + 1 == MaxKeyDepth)
            return refused(SurvivalReason::BeyondLimits);
        for (auto name = names.rbegin(); name != names.rend(); ++name) {
            if (!KeyNameFitsPath(*name))
                return refused(SurvivalReason::DamagedHive);
            pending.push_back({JoinKey(next.Key, *name), next.Depth + 1});
        }
    }
    registry.CloseKey();
    return tree;
}

// The manifest up to the end of its last whole line.
std::string_view WholeManifestLines(std::string_view text) {
    const std::size_t end = text.rfind("\r\n");
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 2);
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

} // namespace

std::string MomentText(const LocalTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d.%02d.%02d", t.Year, t.Month, t.Day,
                  t.Hour, t.Minute, t.Second);
    return text;
}

ChangeResult Backup::Open() {
    if (stopped_)
        return *stopped_;
    if (!folder_.empty())
        return ChangeResult::Done();
    std::string root = BackupRoot(system_);
    std::string base = root + "\\" + MomentText(clock_.CurrentLocalTime());
    // Two removals in one second get folders of their own.
    std::string folder = base;
    for (int n = 2; system_.DirectoryExists(folder) || system_.FileExists(folder); ++n)
        folder = base + " (" + std::to_string(n) + ")";
    // Private from its first moment: nobody else may put anything in it.
    if (ChangeResult made = system_.CreatePrivateFolder(
            folder, FormatSecurityDescriptor(PrivateFolderDescriptor()));
        !made)
        return Stop(made);
    folder_ = folder;
    return WriteFiles();
}

// An item the backup cannot take is "not saved"; a full disk says so.
ChangeResult Backup::Stop(const ChangeResult& failure) {
    if (!stopped_)
        stopped_ = ChangeResult::Failed(failure.Reason() == SurvivalReason::DiskFull
                                            ? SurvivalReason::DiskFull
                                            : SurvivalReason::NotSaved,
                                        failure.Code());
    return *stopped_;
}

ChangeResult Backup::CreateItemFolder(const std::string& itemFolder) {
    ChangeResult made = system_.CreateFolder(folder_ + "\\" + itemFolder);
    return made ? made : Stop(made);
}

std::string Backup::NextItemFolder() {
    return std::string(ItemsFolderName) + "\\" + std::to_string(++items_);
}

// The path with its last name as the file system stores it: the scan spells
// some names its own way ("amcdl" for "AMCDL"), and a restore is to bring
// back the name as it was.
std::string Backup::StoredPath(const std::string& path) {
    FindData entry;
    if (!system_.FindFirst(path, entry) || entry.Name.empty())
        return path;
    return path.substr(0, path.size() - ExtractFileName(path).size()) + entry.Name;
}

ChangeResult Backup::MoveIn(std::string_view kind, const Finding& finding) {
    const std::string& path = finding.ItemPath;
    if (ChangeResult opened = Open(); !opened)
        return opened;
    const std::string origin = StoredPath(path);
    std::string itemFolder = NextItemFolder();
    std::string stored = itemFolder + "\\" + ExtractFileName(origin);
    const std::string permissions = PermissionsOf(path);
    PermissionsWithin within =
        kind == "folder" && !permissions.empty() ? PermissionsBelow(path) : PermissionsWithin();
    if (ChangeResult made = CreateItemFolder(itemFolder); !made)
        return made;
    if (ChangeResult added = Add({std::string(kind),
                                  "moved",
                                  stored,
                                  origin,
                                  {},
                                  {},
                                  permissions,
                                  std::move(within),
                                  finding.Family,
                                  finding.Rule});
        !added)
        return added;
    ChangeResult moved = system_.MovePath(path, folder_ + "\\" + stored);
    if (!moved)
        DropLast();
    else if (!permissions.empty())
        MakePrivate(kind, stored);
    if (moved.Reason() == SurvivalReason::DiskFull)
        Stop(moved);
    return moved;
}

std::string Backup::PermissionsOf(const std::string& path) {
    SecurityReading reading = system_.ReadSecurity(path);
    return reading.Status == SecurityReading::State::Known && !reading.ReparsePoint
               ? reading.Descriptor
               : std::string();
}

// What a folder item holds, read before it goes (held there, and let go
// before the move).
PermissionsWithin Backup::PermissionsBelow(const std::string& path) {
    HeldFolderResult held = system_.HoldFolder(path);
    return held.Folder ? ReadPermissionsWithin(*held.Folder) : PermissionsWithin();
}

// Inside the backup an item is as private as the backup, and so is all a
// folder item holds: another user may still open each by its path
// (traversing needs no right on Windows) where its own permissions let them.
void Backup::MakePrivate(std::string_view kind, const std::string& stored) {
    const std::string descriptor = FormatSecurityDescriptor(PrivateFolderDescriptor());
    system_.SetSecurity(folder_ + "\\" + stored, descriptor);
    if (kind != "folder")
        return;
    if (HeldFolderResult held = system_.HoldFolder(folder_ + "\\" + stored); held.Folder)
        PermitWithin(*held.Folder, true, [&descriptor](const std::string&) { return descriptor; });
}

ChangeResult Backup::CopyIn(const Finding& finding) {
    return CopyIn("file", finding.ItemPath, finding);
}

// A registry file is no finding's item.
ChangeResult Backup::KeepRegistryFile(const std::string& path) {
    return CopyIn("hive", path, Finding());
}

ChangeResult Backup::CopyIn(std::string_view kind, const std::string& path,
                            const Finding& finding) {
    if (ChangeResult opened = Open(); !opened)
        return opened;
    const std::string origin = StoredPath(path);
    std::string itemFolder = NextItemFolder();
    std::string stored = itemFolder + "\\" + ExtractFileName(origin);
    if (ChangeResult made = CreateItemFolder(itemFolder); !made)
        return made;
    ChangeResult copied = system_.CopyFileVerified(path, folder_ + "\\" + stored);
    if (copied.Reason() == SurvivalReason::DiskFull)
        return Stop(copied);
    if (!copied)
        return copied;
    return Add({std::string(kind),
                "copied",
                stored,
                origin,
                {},
                {},
                PermissionsOf(path),
                {},
                finding.Family,
                finding.Rule});
}

ChangeResult Backup::ExportKey(Registry& registry, const Finding& finding) {
    const std::string& path = finding.ItemPath;
    const std::optional<std::string_view> root = SelectRoot(registry, finding.RootKey);
    if (!root)
        return ChangeResult::Failed(SurvivalReason::NotSaved);
    Exported tree = ExportTree(registry, *root, path);
    if (!tree.Keys.empty() && !ManifestCanHold(path))
        return ChangeResult::Failed(SurvivalReason::NameNotSavable);
    if (tree.Problem != SurvivalReason::None)
        return ChangeResult::Failed(tree.Problem);
    if (ChangeResult opened = Open(); !opened)
        return opened;
    return Add({"key",
                "exported",
                std::string(RegistryFileName),
                std::string(*root) + "\\" + path,
                {},
                std::move(tree.Keys),
                {},
                {},
                finding.Family,
                finding.Rule});
}

ChangeResult Backup::ExportValue(Registry& registry, const Finding& finding) {
    const std::optional<std::string_view> root = SelectRoot(registry, finding.RootKey);
    if (!root)
        return ChangeResult::Failed(SurvivalReason::NotSaved);
    const std::string keyPath = StoredKeyPath(registry, finding.ItemPath);
    std::optional<RegValue> value;
    std::string name = finding.ValueName;
    if (registry.OpenKey(keyPath, false)) {
        name = StoredName(registry.GetValueNames(), finding.ValueName);
        value = registry.ReadValue(name);
    }
    registry.CloseKey();
    if (!value)
        return ChangeResult::Failed(SurvivalReason::NotSaved);
    // The manifest names the value and its key too.
    const auto savable = [](std::string_view text) {
        return RegFileCanName(text) && ManifestCanHold(text);
    };
    if (!savable(name) || !savable(keyPath))
        return ChangeResult::Failed(SurvivalReason::NameNotSavable);
    BackupEntry entry{"value",
                      "exported",
                      std::string(RegistryFileName),
                      std::string(*root) + "\\" + keyPath,
                      name,
                      {},
                      {},
                      {},
                      finding.Family,
                      finding.Rule};
    RegFileKey key{entry.Origin, {}};
    key.Values.push_back({name, std::move(*value)});
    entry.Registry.push_back(std::move(key));
    if (ChangeResult opened = Open(); !opened)
        return opened;
    return Add(std::move(entry));
}

bool Backup::DropKeyIfUnchanged(Registry& registry, std::string_view rootName,
                                const std::string& path) {
    const std::optional<std::string_view> root = SelectRoot(registry, rootName);
    if (!root)
        return false;
    const Exported now = ExportTree(registry, *root, path);
    if (entries_.empty() || now.Problem != SurvivalReason::None ||
        now.Keys != entries_.back().Registry)
        return false;
    DropLast();
    return true;
}

void Backup::DiscardIfEmpty() {
    if (folder_.empty() || !entries_.empty())
        return;
    system_.DeleteTree(folder_);
    folder_.clear();
}

void Backup::DropLast() {
    if (entries_.empty())
        return;
    entries_.pop_back();
    WriteFiles();
}

ChangeResult Backup::Add(BackupEntry entry) {
    entries_.push_back(std::move(entry));
    ChangeResult appended = AppendRecords(entries_.back());
    if (appended)
        return appended;
    entries_.pop_back();
    WriteFiles(); // without what was appended in part, where the disk still allows
    return appended;
}

// An item is a record added at the end of each file and flushed there, so
// that its cost does not grow with the items before it; stopped at any
// moment, a record cut short is the last one, which reading leaves out. The
// registry file goes first, so that the manifest never lists a key or value
// that it lacks. A failure stops the backup: nothing more is taken.
ChangeResult Backup::AppendRecords(const BackupEntry& entry) {
    ChangeResult written = ChangeResult::Done();
    if (!entry.Registry.empty())
        written = AppendTo(registryRecords_, RegistryFileName,
                           EncodeRegFileKeys(FormatRegFileKeys(entry.Registry)));
    if (written)
        written = AppendTo(manifestRecords_, ManifestName, ManifestLine(entry));
    return written ? written : Stop(written);
}

// Each file is opened once for all its records.
ChangeResult Backup::AppendTo(std::unique_ptr<AppendingFile>& file, std::string_view name,
                              std::string_view bytes) {
    if (!file) {
        AppendingFileResult opened = system_.OpenForAppending(folder_ + "\\" + std::string(name));
        if (!opened.File)
            return opened.Failure;
        file = std::move(opened.File);
    }
    return file->Append(bytes);
}

void Backup::Close() {
    manifestRecords_.reset();
    registryRecords_.reset();
}

// Each file is replaced whole, never rewritten in place: when the backup is
// made, and when an item is taken back (rarely: it resisted its removal).
// Stopped at any moment, the backup parses and lists every item that has
// left its place. A failure stops the backup: nothing more is taken.
ChangeResult Backup::WriteFiles() {
    Close(); // a file open for its records cannot be replaced
    std::vector<RegFileKey> keys;
    for (const BackupEntry& entry : entries_)
        keys.insert(keys.end(), entry.Registry.begin(), entry.Registry.end());
    ChangeResult written = system_.ReplaceWholeFile(folder_ + "\\" + std::string(RegistryFileName),
                                                    EncodeRegFile(FormatRegFile(keys)));
    if (written)
        written =
            system_.ReplaceWholeFile(folder_ + "\\" + std::string(ManifestName),
                                     FormatManifest(texts_.RestoreCommand(folder_), entries_));
    return written ? written : Stop(written);
}

std::string FormatManifest(const std::string& restoreCommand,
                           const std::vector<BackupEntry>& entries) {
    std::string text(Utf8Bom);
    text += "Quorvex backup: what one removal took away, and where it is kept.\r\n";
    text += "To put it all back: " + restoreCommand + "\r\n\r\n";
    text += ColumnsLine(Columns.size());
    for (const BackupEntry& e : entries)
        text += ManifestLine(e);
    return text;
}

std::string ManifestLine(const BackupEntry& e) {
    return e.Kind + "\t" + e.How + "\t" + e.Stored + "\t" + e.Origin + "\t" + e.ValueName + "\t" +
           FormatItemPermissions(e.Permissions, e.Within) + "\t" + e.Family + "\t" + e.Rule +
           "\r\n";
}

std::string TornRecordNote(const std::optional<std::string>& manifest,
                           const std::optional<std::string>& registryFile) {
    std::string note;
    for (const auto& [name, bytes, whole] :
         {std::tuple{ManifestName, &manifest, &WholeManifestLines},
          std::tuple{RegistryFileName, &registryFile, &WholeRegFileKeys}})
        if (*bytes && whole(**bytes).size() != (*bytes)->size())
            note += (note.empty() ? "" : "\r\n") + std::string(name) +
                    " ends in a record cut short (the removal was stopped while writing it); "
                    "that record is left out.";
    return note;
}

std::optional<std::vector<BackupEntry>> ParseManifest(std::string_view text, int* badLine) {
    text = WholeManifestLines(text);
    if (text.starts_with(Utf8Bom))
        text.remove_prefix(Utf8Bom.size());
    // The newest header first: each older one is the start of it.
    std::size_t columns = Columns.size();
    std::size_t header = std::string_view::npos;
    for (; columns >= OldestColumns; --columns)
        if ((header = text.find(ColumnsLine(columns))) != std::string_view::npos)
            break;
    if (header == std::string_view::npos) {
        if (badLine)
            *badLine = 0;
        return std::nullopt;
    }
    // Lines are counted from 1, the columns' line among them.
    int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + header, '\n'));
    text.remove_prefix(header + ColumnsLine(columns).size());
    std::vector<BackupEntry> entries;
    while (!text.empty()) {
        ++line;
        std::size_t end = text.find("\r\n");
        auto fields = SplitTabs(text.substr(0, end));
        text.remove_prefix(end + 2);
        // A line that ends early (an older backup's, or one written by hand)
        // gives back no permissions, family or rule.
        const auto field = [&fields](std::size_t i) {
            return i < fields.size() ? std::string(fields[i]) : std::string();
        };
        std::optional<std::pair<std::string, PermissionsWithin>> permissions;
        if (fields.size() < OldestColumns || fields.size() > columns ||
            !(permissions = ParseItemPermissions(field(5)))) {
            if (badLine)
                *badLine = line;
            return std::nullopt;
        }
        entries.push_back({field(0),
                           field(1),
                           field(2),
                           field(3),
                           field(4),
                           {},
                           std::move(permissions->first),
                           std::move(permissions->second),
                           field(6),
                           field(7)});
    }
    return entries;
}

bool HoldsABackup(HeldFolder& folder) {
    for (std::string_view name : {ManifestName, RegistryFileName, ItemsFolderName})
        if (folder.Look(name).Status != SecurityReading::State::Missing)
            return true;
    return false;
}

bool IsBackupItem(const BackupEntry& entry) {
    return entry.Kind != "hive";
}

int CountBackupItems(const std::vector<BackupEntry>& entries) {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), IsBackupItem));
}

std::string BackupItemName(const BackupEntry& entry) {
    return entry.Kind == "value" ? ValueItemName(entry.Origin, entry.ValueName) : entry.Origin;
}

std::string ValueItemName(std::string_view keyPath, std::string_view valueName) {
    return std::string(keyPath) + ", value \"" + std::string(valueName) + "\"";
}

} // namespace quorvex
