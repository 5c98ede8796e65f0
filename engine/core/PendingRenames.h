#pragma once
// The list Windows keeps of what to rename or delete at its next start, the
// registry value PendingFileRenameOperations: REG_MULTI_SZ in UTF-16LE, pairs
// of a source ("\??\C:\path") and a target, empty for a deletion.
#include <optional>
#include <string>
#include <string_view>

namespace quorvex {

// Its name, in the key Control\Session Manager of the control set Windows
// starts with.
constexpr std::string_view PendingRenamesValue = "PendingFileRenameOperations";

// The list's bytes without the deletions of source (letter case aside),
// every other pair kept as it was; empty when no pair is left, and the same
// bytes when it deletes no such file. nullopt when the bytes are no such
// list, which is then best left as it is.
std::optional<std::string> WithoutDeletionOf(std::string_view list, std::string_view source);

} // namespace quorvex
