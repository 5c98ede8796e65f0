#include "window/review/BackupItemsPage.h"

#include "window/review/Layout.h"

namespace quorvex {

namespace {

using review::CloseButton;
using review::Heading;
using review::Place;

std::string ItemsText(int items) {
    return std::to_string(items) + (items == 1 ? " item" : " items");
}

} // namespace

BackupItemsPage::BackupItemsPage(ui::TabSheet& page) : BackupItemsSheet(page) {
    Heading(BackupItemsHeading, "Backup:");
    Place(BackupItemList, 12, 28, 438, 154);
    BackupItemList.CheckBoxes = false;
    BackupItemList.KindPictures = false;
    BackupItemList.Columns = {{"Kind", 50}, {"Came from", 318}, {"Saved", 65}};
    BackupItemList.SetCaption("Items of the backup"); // its name for a screen reader
    Place(BackupFolderText, 12, 186, 438, 13);
    CloseButton(BackupItemsCloseButton);
}

void BackupItemsPage::Fill(const BackupSummary& backup, const std::vector<BackupEntry>& entries) {
    BackupItemsHeading.SetCaption("Backup of " + backup.Name + ":");
    BackupItemList.BeginUpdate();
    BackupItemList.Clear();
    for (const BackupEntry& entry : entries)
        if (IsBackupItem(entry)) {
            ui::ListItem row;
            row.Caption = entry.Kind;
            row.SubItems = {BackupItemName(entry), entry.How};
            BackupItemList.AddItem(std::move(row));
        }
    if (BackupItemList.Count() > 0)
        BackupItemList.SetItemIndex(0);
    BackupItemList.EndUpdate();
    BackupFolderText.SetCaption(ItemsText(CountBackupItems(entries)) + " in " + backup.Folder);
}

} // namespace quorvex
