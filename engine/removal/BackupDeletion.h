#pragma once
// Deleting a backup, which can then no longer be put back: only one of
// Quorvex's own (directly in the backup root, by identity), only one no one
// else can change, each folder held while what it holds is deleted, no link
// followed or deleted.
#include "engine/core/SystemServices.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvex {

struct BackupDeletion {
    std::string Refusal;           // why it was not touched; nothing was deleted
    std::vector<std::string> Left; // what stayed and why: "C:\...\items\1\x: a link, left as it is"
    bool Deleted = false;          // the folder is gone
};

BackupDeletion DeleteBackup(FileServices& files, const std::string& folder);

// When a backup was made, from its folder's name "2026-12-13 19.30.05" (a
// second one of the same second: "2026-12-13 19.30.05 (2)"); nullopt for
// any other name.
std::optional<LocalTime> BackupTime(std::string_view name);
// Whether the backup made at made is more than days whole days older than now.
bool OlderThanDays(const LocalTime& made, const LocalTime& now, int days);

} // namespace quorvex
