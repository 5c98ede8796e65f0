#pragma once
// What a put back did, in a window of its own: a line of totals and a list
// with a row per item (the item, what happened, why), the size of the main
// window's pages, so that it fits on a screen of 800 by 600.
#include "engine/removal/Restore.h"
#include "window/controls/Form.h"
#include "window/controls/Label.h"
#include "window/controls/ListView.h"
#include "window/controls/PageControl.h"
#include "window/controls/SpeedButton.h"

#include <string>

namespace quorvex {

class PutBackResultForm : public ui::Form {
  public:
    PutBackResultForm();

    // A row for each item: those put back, those already in place, those
    // left as they were with the reason, then what was not put back within
    // an item (a file of a folder that exists) with the reason.
    void Fill(const std::string& folder, const RestoreResult& result);

    ui::TabSheet Sheet{this, "PutBackResultSheet"}; // for the keys: focus and Escape
    ui::ShadowLabel ResultHeading{&Sheet, "ResultHeading"};
    ui::Label ResultTotals{&Sheet, "ResultTotals"};
    ui::ListView ResultItemList{&Sheet, "ResultItemList"};
    ui::SpeedButton ResultCloseButton{&Sheet, "ResultCloseButton"};
};

} // namespace quorvex
