#pragma once
// The items page of one backup: each item, where it came from and how it was
// saved.
#include "engine/removal/Backup.h"
#include "engine/removal/Restore.h"
#include "window/controls/Label.h"
#include "window/controls/ListView.h"
#include "window/controls/PageControl.h"
#include "window/controls/SpeedButton.h"

#include <vector>

namespace quorvex {

// What one backup holds: each item, where it came from and how it was saved.
class BackupItemsPage {
  public:
    explicit BackupItemsPage(ui::TabSheet& page);

    void Fill(const BackupSummary& backup, const std::vector<BackupEntry>& entries);

    ui::TabSheet& BackupItemsSheet;
    ui::ShadowLabel BackupItemsHeading{&BackupItemsSheet, "BackupItemsHeading"};
    ui::ListView BackupItemList{&BackupItemsSheet, "BackupItemList"};
    ui::Label BackupFolderText{&BackupItemsSheet, "BackupFolderText"};
    ui::SpeedButton BackupItemsCloseButton{&BackupItemsSheet, "BackupItemsCloseButton"};
};

} // namespace quorvex
