#pragma once
// The backups page: every backup a removal made, newest first, with when it
// was made, its items, its size and whether it was put back, and what all
// of them take; what one holds on a page of its own. Pressing the buttons is
// left to the window.
#include "engine/removal/Restore.h"
#include "window/controls/Button.h"
#include "window/controls/Label.h"
#include "window/controls/ListView.h"
#include "window/controls/PageControl.h"
#include "window/controls/SpeedButton.h"

#include <optional>
#include <vector>

namespace quorvex {

class BackupsPage {
  public:
    explicit BackupsPage(ui::TabSheet& page);

    // Shows the backups, newest first; the row of the folder that was
    // selected stays selected.
    void Fill(std::vector<BackupSummary> backups);
    // The backup of the selected row, if any.
    std::optional<BackupSummary> Selected() const;

    ui::TabSheet& BackupsSheet;
    ui::ShadowLabel BackupsHeading{&BackupsSheet, "BackupsHeading"};
    ui::ListView BackupList{&BackupsSheet, "BackupList"};
    ui::Label BackupsTotal{&BackupsSheet, "BackupsTotal"}; // how many, and their size in all
    ui::Label BackupsHint{&BackupsSheet, "BackupsHint"};   // none yet, or what a double-click does
    ui::Button ShowItemsButton{&BackupsSheet, "ShowItemsButton"};
    ui::Button PutBackButton{&BackupsSheet, "PutBackButton"};
    ui::Button OpenFolderButton{&BackupsSheet, "OpenFolderButton"};
    ui::Button DeleteBackupButton{&BackupsSheet, "DeleteBackupButton"};
    ui::SpeedButton BackupsCloseButton{&BackupsSheet, "BackupsCloseButton"};

  private:
    std::vector<BackupSummary> backups_; // in the order of the rows
};

} // namespace quorvex
