#pragma once
// What a restore may do with what a backup says, even a private one: take
// items only from inside the backup folder, put them only at full local
// paths, and write back only the keys and values its manifest lists.
#include "engine/removal/Backup.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvex {

// "items\3\tsad.dll": relative, inside the folder, no "." or ".." part.
bool IsPathInsideBackup(std::string_view stored);
// "C:\WINDOWS\tsad.dll": a drive letter, no "." or ".." part, no device,
// network or stream name.
bool IsFullLocalPath(std::string_view origin);

// A backup folder as someone names it to a restore: "2026-12-13 19.30.05",
// "Backup\2026-12-13 19.30.05" or "C:\...": no "/", no empty, "." or ".."
// part and no part ending in a dot or a space, so that the text names the
// folder Windows opens and no other.
bool IsPlainFolderName(std::string_view asked);
// The same made full: "C:\" and plain parts.
bool IsFullFolderPath(std::string_view full);
// "\\?\C:\x" names what "C:\x" names: the long form only keeps Windows from
// changing the text, and plain parts leave nothing to change. That form
// without its prefix; any other text as it is.
std::string_view WithoutLongPrefix(std::string_view asked);
// "\\server\share\x", "\\?\UNC\server\share\x", "//server/share": a folder
// of another computer, whose folders this one cannot hold and whose
// permissions it cannot know.
bool IsNetworkPath(std::string_view asked);
// "C:\ProgramData\Quorvex\Backup\x" lies below "C:\ProgramData\Quorvex\Backup",
// letter case aside as Windows compares names.
bool IsBelowFolder(std::string_view path, std::string_view folder);

// The keys and values the manifest says a removal took.
class ManifestCoverage {
  public:
    explicit ManifestCoverage(const std::vector<BackupEntry>& entries);
    // A "key" entry covers its key and every key below it.
    bool CoversKey(std::string_view keyPath) const;
    // That, or a "value" entry for this very value.
    bool CoversValue(std::string_view keyPath, std::string_view valueName) const;
    // The key, or any of its values.
    bool CoversAnyOf(std::string_view keyPath) const;
    // The index in the manifest of the item a key or value belongs to: the
    // "key" entry above it, else the "value" entry naming it.
    std::optional<std::size_t> ItemOfKey(std::string_view keyPath) const;
    std::optional<std::size_t> ItemOfValue(std::string_view keyPath,
                                           std::string_view valueName) const;

  private:
    // Upper-cased, as the registry compares names; each with its index.
    std::map<std::string, std::size_t> keys_;
    std::map<std::pair<std::string, std::string>, std::size_t> values_;
    std::set<std::string> keysWithValues_;
};

} // namespace quorvex
