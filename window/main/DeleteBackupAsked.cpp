/*
 * Asks the user, has the engine delete the backup, and turns a refusal or a partial deletion into
 * one error box.
 */
#include "window/main/DeleteBackupAsked.h"

#include "engine/removal/BackupDeletion.h"
#include "engine/removal/BackupState.h"

namespace quorvex {

namespace {

std::string Question(const BackupSummary& backup) {
    return "Delete the backup made " + backup.Name + " (" + SizeText(backup.Bytes) +
           ")?\r\nA deleted backup can no longer be put back.";
}

} // namespace

bool DeleteBackupAsked(FileServices& files, DesktopServices& desktop, const BackupSummary& backup) {
    if (!desktop.AskYesNo(Question(backup)))
        return false;
    const BackupDeletion deletion = DeleteBackup(files, backup.Folder);
    if (!deletion.Refusal.empty())
        desktop.ShowErrorMessage(deletion.Refusal);
    else if (!deletion.Deleted) {
        std::string text = "The backup " + backup.Folder + " is deleted in part. What stayed:";
        for (const std::string& left : deletion.Left)
            text += "\r\n" + left;
        desktop.ShowErrorMessage(text);
    }
    // True means only that the user confirmed: a refused or partial deletion returns it too, so
    // the caller must not take it for success.
    return true;
}

} // namespace quorvex
