#pragma once
// The backups page: every backup a removal made, newest first, with what it
// holds on a page of its own. Pressing the buttons is left to the window.
#include "engine/removal/Backup.h"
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

    ui::TabSheet& TabSheet8;
    ui::ShadowLabel Label37{&TabSheet8, "Label37"}; // "Quorvex backups:"
    ui::ListView ListView2{&TabSheet8, "ListView2"};
    ui::Label Label38{&TabSheet8, "Label38"};  // none yet, or what a double-click does
    ui::Button Button3{&TabSheet8, "Button3"}; // "Show items"
    ui::Button Button4{&TabSheet8, "Button4"}; // "Put back..."
    ui::Button Button5{&TabSheet8, "Button5"}; // "Open folder"
    ui::SpeedButton SpeedButton14{&TabSheet8, "SpeedButton14"}; // "Close "

  private:
    std::vector<BackupSummary> backups_; // in the order of the rows
};

// What one backup holds: each item, where it came from and how it was saved.
class BackupItemsPage {
  public:
    explicit BackupItemsPage(ui::TabSheet& page);

    void Fill(const BackupSummary& backup, const std::vector<BackupEntry>& entries);

    ui::TabSheet& TabSheet9;
    ui::ShadowLabel Label39{&TabSheet9, "Label39"}; // "Backup of <date>:"
    ui::ListView ListView3{&TabSheet9, "ListView3"};
    ui::Label Label40{&TabSheet9, "Label40"};                   // the folder
    ui::SpeedButton SpeedButton15{&TabSheet9, "SpeedButton15"}; // "Close "
};

} // namespace quorvex
