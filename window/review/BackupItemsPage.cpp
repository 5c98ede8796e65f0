/*
 * Lists what one backup holds and gives back the names of the rows left checked. The constructor
 * places the controls and attaches the sort order; Fill then replaces the rows for each backup
 * opened, and CheckedItems reads the names out of those rows. The text of the "Came from" column
 * is therefore data for the restore as well as display, and must not be shortened or reworded.
 */
#include "window/review/BackupItemsPage.h"

#include "window/review/Layout.h"

namespace quorvex {

namespace {

using review::CloseButton;
using review::Heading;
using review::Place;

// Subitems do not count the caption: 0 is the family, 1 the name, 2 how it was saved. This index
// and the order in Fill have to change together.
constexpr std::size_t NameColumn = 1; // in the subitems: "Came from"

// Gives "1 item", but "0 items" and "2 items".
std::string ItemsText(int items) {
    return std::to_string(items) + (items == 1 ? " item" : " items");
}

} // namespace

BackupItemsPage::BackupItemsPage(ui::TabSheet& page) : BackupItemsSheet(page) {
    Heading(BackupItemsHeading, "Backup:");
    Place(BackupItemList, 12, 28, 438, 154);
    BackupItemList.KindPictures = false;
    // A whole path is never cut: its column grows to the longest and the
    // list scrolls sideways.
    BackupItemList.Columns = {{"Kind", 56},
                              {"Family", 80},
                              {.Caption = "Came from", .Width = 222, .FitsText = true},
                              {"Saved", 55}};
    BackupItemList.SetCaption("Items of the backup"); // its name for a screen reader
    Order.Attach(BackupItemList);
    Place(BackupFolderText, 12, 186, 438, 13);
    // A push button, as on the backups page.
    Place(PutBackItemsButton, 12, 214, 83, 22, "Put back...");
    CloseButton(BackupItemsCloseButton);
}

void BackupItemsPage::Fill(const BackupSummary& backup, const std::vector<BackupEntry>& entries) {
    // A copy, so Shown stays valid once the caller's object is gone.
    backup_ = backup;
    BackupItemsHeading.SetCaption("Backup of " + backup.Name + ":");
    BackupItemList.BeginUpdate();
    BackupItemList.Clear();
    // Entries that IsBackupItem turns down get no row, and so cannot be picked for a restore.
    for (const BackupEntry& entry : entries)
        if (IsBackupItem(entry)) {
            ui::ListItem row;
            row.Caption = entry.Kind;
            row.SubItems = {entry.Family, BackupItemName(entry), entry.How};
            row.Checked = true;
            BackupItemList.AddItem(std::move(row));
        }
    // Applies the order picked earlier to the new rows. The selection comes after it, so that it
    // lands on the row that ends up first.
    BackupItemList.Sort();
    if (BackupItemList.Count() > 0)
        BackupItemList.SetItemIndex(0);
    BackupItemList.EndUpdate();
    BackupFolderText.SetCaption(ItemsText(CountBackupItems(entries)) + " in " + backup.Folder);
}

std::vector<std::string> BackupItemsPage::CheckedItems() const {
    std::vector<std::string> names;
    for (const ui::ListItem& row : BackupItemList.Items())
        if (row.Checked)
            names.push_back(row.SubItems[NameColumn]);
    return names;
}

} // namespace quorvex
