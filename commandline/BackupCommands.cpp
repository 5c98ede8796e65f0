#include "commandline/BackupCommands.h"

#include "engine/core/Text.h"
#include "engine/removal/Backup.h"
#include "engine/removal/BackupDeletion.h"
#include "engine/removal/Restore.h"
#include "engine/removal/RestoreRules.h"

#include <vector>

namespace quorvex {

int ListBackupsTo(SystemServices& system, Console& console) {
    std::vector<BackupSummary> backups = ListBackups(system, system);
    if (backups.empty())
        console.Out("No backups in " + BackupRoot(system) + "\r\n");
    // Each item below its backup, as --only takes it; what to do below one
    // that cannot be read.
    for (const BackupSummary& backup : backups) {
        if (!backup.Problem.empty()) {
            console.Out(backup.Name + "  " + BackupStateText(backup) + "  " + backup.Folder +
                        "\r\n    " + std::string(UnreadableBackupRemedy()) + "\r\n");
            continue;
        }
        console.Out(backup.Name + "  " + std::to_string(backup.Items) +
                    (backup.Items == 1 ? " item  " : " items  ") + backup.Folder + "\r\n");
        for (const std::string& item : backup.ItemNames)
            console.Out("    " + item + "\r\n");
    }
    return ExitNothingFound;
}

std::string_view DoneWord(BackupChange change) {
    return change == BackupChange::Restore ? "restored" : "deleted";
}

namespace {

// The folder a backup command is given, made full; empty when it is refused
// (said on console).
std::string AskedFolder(const std::string& asked, BackupChange change, SystemServices& system,
                        Console& console) {
    const std::string done(DoneWord(change));
    // Windows would resolve "..", "/" and trailing dots itself, and the
    // folder it opens would not be the one the checks were given.
    if (IsNetworkPath(asked)) {
        console.Err("The backup " + asked + " is not " + done +
                    ": it is on another computer, whose folders this run "
                    "cannot hold and whose permissions it cannot know. " +
                    (change == BackupChange::Restore
                         ? "Copy it into a folder on this computer that only administrators can "
                           "change, and restore it from there."
                         : "Delete it on that computer.") +
                    " Nothing was changed.\r\n");
        return {};
    }
    const std::string_view plain = WithoutLongPrefix(asked);
    std::string folder = IsPlainFolderName(plain) ? system.FullPath(plain) : std::string();
    if (!IsFullFolderPath(folder)) {
        console.Err("The backup " + asked + " is not " + done +
                    ": name its folder with \"\\\" between the names, none "
                    "of them empty, \".\" or \"..\", none ending in a dot or a space. "
                    "Nothing was changed.\r\n");
        return {};
    }
    return folder;
}

// Deletes one backup, saying what stayed; 0 when it went, 3 when something
// stayed, 2 when it was refused.
int DeleteOne(const std::string& folder, SystemServices& system, Console& console) {
    BackupDeletion deletion = DeleteBackup(system, folder);
    if (!deletion.Refusal.empty()) {
        console.Err(deletion.Refusal + "\r\n");
        return ExitFailure;
    }
    for (const std::string& left : deletion.Left)
        console.Err("Not deleted " + left + "\r\n");
    if (!deletion.Deleted)
        console.Out("The backup " + folder +
                    " is deleted in part: what stayed is listed on standard error.\r\n");
    else
        console.Out("Deleted " + folder + "\r\n");
    return deletion.Deleted ? ExitNothingFound : ExitRestartNeeded;
}

} // namespace

int RestoreTo(std::string folder, const std::vector<std::string>& only, SystemServices& system,
              Console& console) {
    const bool newest = folder.empty();
    if (newest) {
        std::vector<std::string> folders = BackupFolders(system);
        if (folders.empty()) {
            console.Err("There is no backup in " + BackupRoot(system) + "\r\n");
            return ExitFailure;
        }
        folder = folders.back();
    } else if (folder = AskedFolder(folder, BackupChange::Restore, system, console); folder.empty())
        return ExitFailure;
    RestoreResult result = RestoreBackup(system, system, system, folder, only);
    if (!result.Refusal.empty()) {
        console.Err(result.Refusal + "\r\n");
        return ExitFailure;
    }
    if (!result.Note.empty())
        console.Out(result.Note + "\r\n");
    if (!result.Readable) {
        console.Err(UnreadableBackupText(folder, result.Problem) + "\r\n");
        // An older backup is never taken in its place unasked.
        if (newest)
            console.Err("It is the newest backup, so nothing was restored. To put back an older "
                        "one, name its folder (--list-backups lists them).\r\n");
        return ExitFailure;
    }
    if (!result.Unknown.empty()) {
        for (const std::string& name : result.Unknown)
            console.Err("The backup " + folder + " holds no item " + name +
                        " (--list-backups and its folder's manifest.txt name its items). "
                        "Nothing was changed.\r\n");
        return ExitFailure;
    }
    console.Out(RestoredText(folder, result) + "\r\n");
    // Each item by name, on standard error with the skipped ones: standard
    // output keeps the one line of counts.
    for (const std::string& item : result.PutBack)
        console.Err("Put back " + item + "\r\n");
    for (const std::string& item : result.InPlace)
        console.Err("Already in place " + item + "\r\n");
    for (const std::string& item : result.NoLongerDeletedAtRestart)
        console.Err("No longer deleted at restart " + item + "\r\n");
    for (const std::string& skipped : result.Skipped)
        console.Err("Skipped " + skipped + "\r\n");
    for (const std::string& left : result.LeftWithin)
        console.Err("Not put back " + left + "\r\n");
    return result.Skipped.empty() && result.LeftWithin.empty() ? ExitNothingFound
                                                               : ExitRestartNeeded;
}

int DeleteBackupTo(const std::string& asked, SystemServices& system, Console& console) {
    const std::string folder = AskedFolder(asked, BackupChange::Delete, system, console);
    return folder.empty() ? ExitFailure : DeleteOne(folder, system, console);
}

int DeleteBackupsOlderThanTo(int days, SystemServices& system, Console& console) {
    const std::vector<std::string> folders = BackupFolders(system);
    const LocalTime now = system.CurrentLocalTime();
    int exit = ExitNothingFound;
    int deleted = 0;
    // The newest stays, however old: the last removal can always be undone.
    for (std::size_t i = 0; i + 1 < folders.size(); ++i) {
        const std::optional<LocalTime> made = BackupTime(ExtractFileName(folders[i]));
        if (!made || !OlderThanDays(*made, now, days))
            continue;
        const int one = DeleteOne(folders[i], system, console);
        deleted += one == ExitNothingFound;
        // A refusal outweighs what stayed.
        if (one == ExitFailure || (one == ExitRestartNeeded && exit != ExitFailure))
            exit = one;
    }
    console.Out(std::to_string(deleted) + (deleted == 1 ? " backup" : " backups") +
                " deleted, made more than " + std::to_string(days) +
                (days == 1 ? " day" : " days") + " ago.\r\n");
    return exit;
}

} // namespace quorvex
