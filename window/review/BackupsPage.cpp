#include "window/review/BackupsPage.h"

#include "engine/removal/BackupState.h"
#include "window/review/Layout.h"

#include <algorithm>

namespace quorvex {

namespace {

using review::CloseButton;
using review::Heading;
using review::Place;

} // namespace

BackupsPage::BackupsPage(ui::TabSheet& page) : BackupsSheet(page) {
    Heading(BackupsHeading, "Quorvex backups:");
    Place(BackupList, 12, 28, 438, 138);
    BackupList.CheckBoxes = false;
    BackupList.KindPictures = false;
    BackupList.Columns = {{"Made", 110}, {"Items", 45}, {"Size", 60}, {"State", 218}};
    BackupList.SetCaption("Backups"); // its name for a screen reader
    Place(BackupsTotal, 12, 170, 438, 13);
    Place(BackupsHint, 12, 185, 438, 26);
    BackupsHint.WordWrap = true;
    // Push buttons, centred on the row of flat ones.
    Place(ShowItemsButton, 12, 214, 80, 22, "Show items");
    Place(PutBackButton, 96, 214, 80, 22, "Put back...");
    Place(OpenFolderButton, 180, 214, 80, 22, "Open folder");
    Place(DeleteBackupButton, 264, 214, 80, 22, "Delete...");
    CloseButton(BackupsCloseButton);
}

void BackupsPage::Fill(std::vector<BackupSummary> backups) {
    const std::optional<BackupSummary> selected = Selected();
    std::reverse(backups.begin(), backups.end());
    backups_ = std::move(backups);
    BackupList.BeginUpdate();
    BackupList.Clear();
    std::uint64_t bytes = 0;
    bool unreadable = false;
    for (const BackupSummary& backup : backups_) {
        ui::ListItem row;
        row.Caption = backup.Name;
        row.SubItems = {backup.Problem.empty() ? std::to_string(backup.Items) : "-",
                        SizeText(backup.Bytes), BackupStateText(backup)};
        const int index = BackupList.AddItem(std::move(row));
        if (selected && selected->Folder == backup.Folder)
            BackupList.SetItemIndex(index);
        bytes += backup.Bytes;
        unreadable = unreadable || !backup.Problem.empty();
    }
    if (BackupList.ItemIndex() < 0 && !backups_.empty())
        BackupList.SetItemIndex(0);
    BackupList.EndUpdate();
    const std::size_t count = backups_.size();
    BackupsTotal.SetCaption(count == 0 ? std::string()
                                       : std::to_string(count) +
                                             (count == 1 ? " backup, " : " backups, ") +
                                             SizeText(bytes) + " in all.");
    BackupsHint.SetCaption(backups_.empty() ? "There is no backup yet."
                           : unreadable
                               ? "Double-click a backup to see what it holds. One that cannot "
                                 "be read still holds what it saved: put it back by hand, or "
                                 "delete it."
                               : "Double-click a backup to see what it holds.");
    for (ui::Button* button :
         {&ShowItemsButton, &PutBackButton, &OpenFolderButton, &DeleteBackupButton})
        button->SetVisible(!backups_.empty());
}

std::optional<BackupSummary> BackupsPage::Selected() const {
    const int index = BackupList.ItemIndex();
    if (index < 0 || index >= static_cast<int>(backups_.size()))
        return std::nullopt;
    return backups_[static_cast<std::size_t>(index)];
}

} // namespace quorvex
