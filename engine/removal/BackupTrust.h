#pragma once
// Whether a place of the backup may be trusted by a run with administrator
// rights: a standard user must not be able to write there. Trusted are
// SYSTEM, the Administrators, the user running the program, and CREATOR
// OWNER (whoever makes an entry inside, which only the trusted can).
#include "engine/core/SystemServices.h"
#include "engine/removal/Backup.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

// What is wrong with a file or folder ("is a link to another place",
// "lets Everyone (S-1-1-0) change it", ...); empty when it can be trusted.
// A system that keeps no Windows security has nothing to check.
std::string TrustProblem(const SecurityReading& reading, std::string_view runningUserSid);

// What lets someone else aim a path that runs through this folder: a link,
// an owner or an entry that may delete, rename or replace it or what it
// holds, or change who may. Empty when only SYSTEM, the Administrators,
// TrustedInstaller (which owns Windows' own folders) or the running user
// can. Adding entries is no such right: every drive root lets users make
// folders, and none of them can take the place of one that is there.
std::string WayProblem(const SecurityReading& reading, std::string_view runningUserSid);

struct TrustCheck {
    std::string Refusal; // the whole message when something cannot be trusted
    std::string Note;    // the drive keeps no Windows permissions
    explicit operator bool() const { return Refusal.empty(); }
};

// Makes "Quorvex" and "Quorvex\Backup" under the machine's application data
// private where they are missing, secures them where an older version made
// them with only the permissions inherited from above, and checks them.
TrustCheck PrepareBackupRoot(FileServices& system);

// Before a restore reads anything: the folders above the backup up to the
// root, the backup folder, its manifest and its registry file.
TrustCheck CheckBackupToRestore(FileServices& system, const std::string& folder);

// Then, before anything goes back: "items" and every folder the manifest's
// files and folders are kept in, by the same rule as the backup folder.
TrustCheck CheckItemFolders(FileServices& system, const std::string& folder,
                            const std::vector<BackupEntry>& entries);

} // namespace quorvex
