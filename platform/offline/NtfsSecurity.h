#pragma once
// The security descriptor NTFS keeps for a file or folder, where the mount
// shows it as an extended attribute: ntfs-3g as "system.ntfs_acl", the
// kernel's ntfs3 driver as "system.ntfs_security". Other file systems keep
// none. Each is read and written through an open descriptor, never a path.
#include <optional>
#include <string>

namespace quorvex::offline {

enum class NtfsSecurityResult { Done, NotKept, Failed };

// The descriptor's self-relative bytes; NotKept where the mount has none.
NtfsSecurityResult ReadNtfsSecurity(int fd, std::string& descriptor);
NtfsSecurityResult WriteNtfsSecurity(int fd, const std::string& descriptor);
// What a new entry of the open folder takes from it, as Windows gives it
// when it makes one; nullopt where the folder keeps no descriptor that can
// be read. ntfs-3g gives every new entry its own (measured: Everyone, full
// control), whatever the folder holds: it is set before the entry gets its
// name.
std::optional<std::string> HandedDownNtfsSecurity(int folder, bool entryIsFolder);

} // namespace quorvex::offline
