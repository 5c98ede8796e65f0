#pragma once
// The items page of one backup: each item, the family it was found as, where
// it came from and how it was saved, with a check box: the checked ones are
// those its "Put back..." puts back. Pressing the buttons is left to the
// window.
#include "engine/removal/Backup.h"
#include "engine/removal/Restore.h"
#include "window/controls/Button.h"
#include "window/controls/Label.h"
#include "window/controls/ListView.h"
#include "window/controls/PageControl.h"
#include "window/controls/SpeedButton.h"
#include "window/review/ColumnSort.h"

#include <string>
#include <vector>

namespace quorvex {

class BackupItemsPage {
  public:
    explicit BackupItemsPage(ui::TabSheet& page);

    // Shows the backup's items, each checked, in the order last picked.
    void Fill(const BackupSummary& backup, const std::vector<BackupEntry>& entries);
    const BackupSummary& Shown() const { return backup_; }
    // The checked items as the list names them, which is how a restore takes
    // them.
    std::vector<std::string> CheckedItems() const;

    // Lives as long as the page: the next backup opened keeps the order.
    ColumnSort Order{-1};

    ui::TabSheet& BackupItemsSheet;
    ui::ShadowLabel BackupItemsHeading{&BackupItemsSheet, "BackupItemsHeading"};
    ui::ListView BackupItemList{&BackupItemsSheet, "BackupItemList"};
    ui::Label BackupFolderText{&BackupItemsSheet, "BackupFolderText"};
    ui::Button PutBackItemsButton{&BackupItemsSheet, "PutBackItemsButton"};
    ui::SpeedButton BackupItemsCloseButton{&BackupItemsSheet, "BackupItemsCloseButton"};

  private:
    BackupSummary backup_;
};

} // namespace quorvex
