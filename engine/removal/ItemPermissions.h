#pragma once
// The permissions of what a folder item holds. Inside the backup every file
// and folder below the item is as private as the item: another user may
// open one by its path whatever the folders above it allow (traversing needs
// no right on Windows). A restore gives each back what it had.
#include "engine/core/SystemServices.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quorvex {

// Each descriptor below a folder, by the path inside it ("sub\x.dat").
using PermissionsWithin = std::map<std::string, std::string>;

// What every file and folder below the held folder has; links are neither
// entered nor read, and what cannot be read or listed is left out.
PermissionsWithin ReadPermissionsWithin(HeldFolder& folder);
// Gives every file and folder below the held folder the descriptor
// descriptorFor names for its path (empty: it keeps its own), each through
// a handle opened inside its held folder; links are neither entered nor
// changed. foldersFirst: each folder before what it holds, so that a folder
// made private lets no one else add to it meanwhile; otherwise after, so
// that one given permissions that shut this run out need not be listed.
void PermitWithin(HeldFolder& folder, bool foldersFirst,
                  const std::function<std::string(const std::string& path)>& descriptorFor);

// The manifest's permissions column: the item's own descriptor in hex, then
// for each descriptor found within, ";", its hex and, after each ",", the
// hex of a path that has it. Without any within, the item's hex alone, as
// older backups have it.
std::string FormatItemPermissions(std::string_view own, const PermissionsWithin& within);
// nullopt when the text is no such column.
std::optional<std::pair<std::string, PermissionsWithin>>
ParseItemPermissions(std::string_view text);

} // namespace quorvex
