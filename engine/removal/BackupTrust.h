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

// Before a restore reads anything from a backup held with every folder
// above it: a backup directly in the backup root (by identity, whatever
// form of its path was given) with the root's rule; one kept elsewhere only
// when nobody else can aim a folder on its way (WayProblem); and the backup
// folder itself private.
TrustCheck CheckHeldBackup(FileServices& system, const HeldFolder& backup);
// The same for a folder named by its path; no refusal when nothing is there.
TrustCheck CheckBackupToRestore(FileServices& system, const std::string& folder);

// "The backup X is not restored: <what is wrong>. Nothing was changed." and
// what to do about a backup others can change.
std::string RestoreRefusal(const std::string& folder, const std::string& whatIsWrong);
std::string RestoreRefusal(const std::string& folder, const std::string& what,
                           const std::string& problem);
// For a folder that could not be held.
std::string RestoreRefusal(const std::string& folder, const HeldFolderResult& notHeld);
// For a file of the backup longer than any removal writes.
std::string TooLargeRefusal(const std::string& folder, std::string_view file);

} // namespace quorvex
