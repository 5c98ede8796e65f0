#include "window/review/BackupsPage.h"

#include "window/review/Layout.h"

#include <algorithm>

namespace quorvex {

namespace {

using review::Place;

// The heading of the settings page's style, and the button row at 216.
void Heading(ui::ShadowLabel& label, std::string caption) {
    Place(label, 10, 6, 400, 16, std::move(caption));
    label.SetFont(review::BoldFont());
}

void CloseButton(ui::SpeedButton& button) {
    Place(button, 349, 216, 105, 18, "Close ");
    button.Image = ui::Glyph::Back;
}

std::string ItemsText(int items) {
    return std::to_string(items) + (items == 1 ? " item" : " items");
}

// Where an item came from, as the restore names it when it skips it.
std::string OriginText(const BackupEntry& entry) {
    return entry.Kind == "value" ? entry.Origin + ", value \"" + entry.ValueName + "\""
                                 : entry.Origin;
}

} // namespace

BackupsPage::BackupsPage(ui::TabSheet& page) : TabSheet8(page) {
    Heading(Label37, "Quorvex backups:");
    Place(ListView2, 12, 28, 438, 150);
    ListView2.CheckBoxes = false;
    ListView2.KindPictures = false;
    ListView2.Columns = {{"Made", 115}, {"Items", 50}, {"Folder", 268}};
    ListView2.SetCaption("Backups"); // its name for a screen reader
    Place(Label38, 12, 186, 438, 13);
    // Push buttons, which take the focus, centred on the row of flat ones.
    Place(Button3, 12, 214, 83, 22, "Show items");
    Place(Button4, 100, 214, 83, 22, "Put back...");
    Place(Button5, 188, 214, 83, 22, "Open folder");
    CloseButton(SpeedButton14);
}

void BackupsPage::Fill(std::vector<BackupSummary> backups) {
    const std::optional<BackupSummary> selected = Selected();
    std::reverse(backups.begin(), backups.end());
    backups_ = std::move(backups);
    ListView2.BeginUpdate();
    ListView2.Clear();
    for (const BackupSummary& backup : backups_) {
        ui::ListItem row;
        row.Caption = backup.Name;
        row.SubItems = {std::to_string(backup.Items), backup.Folder};
        const int index = ListView2.AddItem(std::move(row));
        if (selected && selected->Folder == backup.Folder)
            ListView2.SetItemIndex(index);
    }
    if (ListView2.ItemIndex() < 0 && !backups_.empty())
        ListView2.SetItemIndex(0);
    ListView2.EndUpdate();
    Label38.SetCaption(backups_.empty() ? "There is no backup yet."
                                        : "Double-click a backup to see what it holds.");
    for (ui::Button* button : {&Button3, &Button4, &Button5})
        button->SetVisible(!backups_.empty());
}

std::optional<BackupSummary> BackupsPage::Selected() const {
    const int index = ListView2.ItemIndex();
    if (index < 0 || index >= static_cast<int>(backups_.size()))
        return std::nullopt;
    return backups_[static_cast<std::size_t>(index)];
}

BackupItemsPage::BackupItemsPage(ui::TabSheet& page) : TabSheet9(page) {
    Heading(Label39, "Backup:");
    Place(ListView3, 12, 28, 438, 154);
    ListView3.CheckBoxes = false;
    ListView3.KindPictures = false;
    ListView3.Columns = {{"Kind", 50}, {"Came from", 318}, {"Saved", 65}};
    ListView3.SetCaption("Items of the backup"); // its name for a screen reader
    Place(Label40, 12, 186, 438, 13);
    CloseButton(SpeedButton15);
}

void BackupItemsPage::Fill(const BackupSummary& backup, const std::vector<BackupEntry>& entries) {
    Label39.SetCaption("Backup of " + backup.Name + ":");
    ListView3.BeginUpdate();
    ListView3.Clear();
    // The registry files kept beside the items are no items of their own.
    for (const BackupEntry& entry : entries)
        if (entry.Kind != "hive") {
            ui::ListItem row;
            row.Caption = entry.Kind;
            row.SubItems = {OriginText(entry), entry.How};
            ListView3.AddItem(std::move(row));
        }
    if (ListView3.Count() > 0)
        ListView3.SetItemIndex(0);
    ListView3.EndUpdate();
    Label40.SetCaption(ItemsText(ListView3.Count()) + " in " + backup.Folder);
}

} // namespace quorvex
