#include "window/review/BackupsPage.h"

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
    Place(BackupList, 12, 28, 438, 150);
    BackupList.CheckBoxes = false;
    BackupList.KindPictures = false;
    BackupList.Columns = {{"Made", 115}, {"Items", 50}, {"Folder", 268}};
    BackupList.SetCaption("Backups"); // its name for a screen reader
    Place(BackupsHint, 12, 186, 438, 13);
    // Push buttons, centred on the row of flat ones.
    Place(ShowItemsButton, 12, 214, 83, 22, "Show items");
    Place(PutBackButton, 100, 214, 83, 22, "Put back...");
    Place(OpenFolderButton, 188, 214, 83, 22, "Open folder");
    CloseButton(BackupsCloseButton);
}

void BackupsPage::Fill(std::vector<BackupSummary> backups) {
    const std::optional<BackupSummary> selected = Selected();
    std::reverse(backups.begin(), backups.end());
    backups_ = std::move(backups);
    BackupList.BeginUpdate();
    BackupList.Clear();
    for (const BackupSummary& backup : backups_) {
        ui::ListItem row;
        row.Caption = backup.Name;
        row.SubItems = {std::to_string(backup.Items), backup.Folder};
        const int index = BackupList.AddItem(std::move(row));
        if (selected && selected->Folder == backup.Folder)
            BackupList.SetItemIndex(index);
    }
    if (BackupList.ItemIndex() < 0 && !backups_.empty())
        BackupList.SetItemIndex(0);
    BackupList.EndUpdate();
    BackupsHint.SetCaption(backups_.empty() ? "There is no backup yet."
                                            : "Double-click a backup to see what it holds.");
    for (ui::Button* button : {&ShowItemsButton, &PutBackButton, &OpenFolderButton})
        button->SetVisible(!backups_.empty());
}

std::optional<BackupSummary> BackupsPage::Selected() const {
    const int index = BackupList.ItemIndex();
    if (index < 0 || index >= static_cast<int>(backups_.size()))
        return std::nullopt;
    return backups_[static_cast<std::size_t>(index)];
}

} // namespace quorvex
