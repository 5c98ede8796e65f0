#pragma once
// Putting a backup back: files and folders are moved to where they came
// from, keys and values written again. Nothing that exists is overwritten:
// such items are skipped and named (or counted in place when they hold what
// the backup has), and a folder there again gets back only what it lacks. Only a backup no one else
// can change is read, and only what its manifest says a removal took goes back.
#include "engine/core/SystemServices.h"
#include "engine/removal/Backup.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvex {

// Each item asked for (Items) ends in one of PutBack, InPlace and Skipped,
// named as BackupItemName names it.
struct RestoreResult {
    std::string Refusal;   // why the backup cannot be trusted; nothing was read
    std::string Note;      // the drive keeps no Windows permissions; a record cut short
    bool Readable = false; // the folder holds a backup that could be read
    // Why not, when it holds some of a backup: "its manifest.txt is missing".
    std::string Problem;
    int Items = 0; // the items asked for: all of the backup's, or those named
    std::vector<std::string> PutBack;
    std::vector<std::string> InPlace; // there already as the backup has it
    std::vector<std::string> Skipped; // "C:\x\tsad.dll: exists"
    // What is no item of its own and was not put back, within an item: a
    // file of a folder that exists, a value of a key. "C:\x\a.dat: exists"
    std::vector<std::string> LeftWithin;
    // Names asked for that the backup does not hold: nothing was changed.
    std::vector<std::string> Unknown;
    // Files in use at the removal, whose deletion at the next start of
    // Windows this put back took back: they stay where they are.
    std::vector<std::string> NoLongerDeletedAtRestart;
    int Restored() const { return static_cast<int>(PutBack.size()); }
};

// Puts back every item of the backup, or only those named in only (as
// BackupItemName names them, letter case aside), and records the moment in
// the backup.
RestoreResult RestoreBackup(RegistryServices& registries, FileServices& files, ClockServices& clock,
                            const std::string& folder, const std::vector<std::string>& only = {});
// What to tell when the folder holds no backup that can be read, and why
// (RestoreResult::Problem, BackupSummary::Problem) with what to do; no
// reason when it holds nothing of a backup.
std::string UnreadableBackupText(const std::string& folder, const std::string& problem);
// What to do with a backup that cannot be read.
std::string_view UnreadableBackupRemedy();
// What came of it: "Restored from X: 3 of 4 items put back, 1 already in
// place, 0 skipped.", in the command line's and the window's words alike;
// then, where any, " 1 will no longer be deleted at restart.".
std::string RestoredText(const std::string& folder, const RestoreResult& result);
// A line of Skipped or LeftWithin as its item and its reason.
std::pair<std::string, std::string> SplitRestoreLine(const std::string& line);

struct BackupSummary {
    std::string Folder;
    std::string Name;                        // the date and time it was made: "2026-12-13 23.10.00"
    int Items = 0;                           // as CountBackupItems counts them
    std::vector<std::string> ItemNames = {}; // BackupItemName of each, as --only takes them
    std::string Problem = {};                // why it cannot be read; empty when it can
    std::uint64_t Bytes = 0;                 // what its files take on the disk
    std::string PutBackOn = {};              // the moment its last put back recorded, if any
    int InPlace = 0;                         // of its items, those in their places now
};

// "not put back", "put back on 2026-12-13 19.45.10" (every item in its
// place), "partly: 2 of 4 in place", "cannot be read: <Problem>".
std::string BackupStateText(const BackupSummary& backup);

// Every folder under the backup root that holds what a removal writes (a
// manifest, a registry file or items), readable or not, oldest first (the
// names sort by date).
std::vector<std::string> BackupFolders(FileServices& files);
// Every backup under the backup root, oldest first; one that cannot be read
// with its Problem.
std::vector<BackupSummary> ListBackups(RegistryServices& registries, FileServices& files);
// What a backup's manifest lists, read without trusting it: for showing only.
std::optional<std::vector<BackupEntry>> ReadManifest(FileServices& files,
                                                     const std::string& folder);

} // namespace quorvex
