#pragma once
// What a restore may do with what a backup says, even a private one: take
// items only from inside the backup folder, put them only at full local
// paths, and write back only the keys and values its manifest lists.
#include "review/Backup.h"

#include <string_view>
#include <vector>

namespace quorvex {

// "items\3\tsad.dll": relative, inside the folder, no "." or ".." part.
bool IsPathInsideBackup(std::string_view stored);
// "C:\WINDOWS\tsad.dll": a drive letter, no "." or ".." part, no device,
// network or stream name.
bool IsFullLocalPath(std::string_view origin);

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

  private:
    std::vector<std::string> keys_;
    std::vector<std::pair<std::string, std::string>> values_;
};

} // namespace quorvex
