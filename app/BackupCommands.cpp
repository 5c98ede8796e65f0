#include "app/BackupCommands.h"

#include "review/Backup.h"
#include "review/Restore.h"

#include <vector>

namespace quorvex {

int ListBackupsTo(SystemServices& system, Console& console) {
    std::vector<BackupSummary> backups = ListBackups(system);
    if (backups.empty())
        console.Out("No backups in " + BackupRoot(system) + "\r\n");
    for (const BackupSummary& backup : backups)
        console.Out(backup.Name + "  " + std::to_string(backup.Items) +
                    (backup.Items == 1 ? " item  " : " items  ") + backup.Folder + "\r\n");
    return ExitNothingFound;
}

int RestoreTo(std::string folder, SystemServices& system, Console& console) {
    if (folder.empty()) {
        std::vector<BackupSummary> backups = ListBackups(system);
        if (backups.empty()) {
            console.Err("There is no backup in " + BackupRoot(system) + "\r\n");
            return ExitFailure;
        }
        folder = backups.back().Folder;
    }
    RestoreResult result = RestoreBackup(system, folder);
    if (!result.Refusal.empty()) {
        console.Err(result.Refusal + "\r\n");
        return ExitFailure;
    }
    if (!result.Note.empty())
        console.Out(result.Note + "\r\n");
    if (!result.Readable) {
        console.Err("No backup can be read in " + folder + "\r\n");
        return ExitFailure;
    }
    console.Out("Restored from " + folder + ": " + std::to_string(result.Restored) +
                " put back.\r\n");
    for (const std::string& skipped : result.Skipped)
        console.Err("Skipped " + skipped + "\r\n");
    return result.Skipped.empty() ? ExitNothingFound : ExitRestartNeeded;
}

} // namespace quorvex
