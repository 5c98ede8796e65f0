#pragma once
// The security descriptor NTFS keeps for a file or folder, where the mount
// shows it as an extended attribute: ntfs-3g as "system.ntfs_acl", the
// kernel's ntfs3 driver as "system.ntfs_security". Other file systems keep
// none. Paths are local ones; a link is read or written as itself.
#include <optional>
#include <string>

namespace quorvex::offline {

enum class NtfsSecurityResult { Done, NotKept, Failed };

// The descriptor's self-relative bytes; NotKept where the mount has none.
NtfsSecurityResult ReadNtfsSecurity(const std::string& localPath, std::string& descriptor);
NtfsSecurityResult WriteNtfsSecurity(const std::string& localPath, const std::string& descriptor);
// Gives a new entry what its folder hands down, as Windows does when it
// makes one: ntfs-3g gives every new entry its own descriptor (measured:
// Everyone, full control), whatever the folder holds.
void InheritNtfsSecurity(const std::string& folderLocalPath, const std::string& entryLocalPath,
                         bool entryIsFolder);

} // namespace quorvex::offline
