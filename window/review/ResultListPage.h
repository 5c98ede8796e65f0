#pragma once
// The result list page: one check-box row per finding, sorted by a column the
// user picks; the rows that stay checked are removed.
#include "engine/core/ProgramState.h"
#include "engine/removal/FindingRows.h"
#include "window/controls/Image.h"
#include "window/controls/Label.h"
#include "window/controls/ListView.h"
#include "window/controls/PageControl.h"
#include "window/controls/Shade.h"
#include "window/controls/SpeedButton.h"
#include "window/review/ColumnSort.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvex {

class ResultListPage {
  public:
    // Lays out the page's controls on the given page. The rows' check marks
    // follow state.CheckAllByDefault at the time of each fill.
    ResultListPage(ui::TabSheet& page, const ProgramState& state);

    // Rebuilds the list from the findings table, sorted by the sort state.
    void FillResultList();
    void AddResultItem(std::uint8_t kind, int tableIndex, std::string_view content,
                       std::string_view family);
    // The rows as they are shown, each with its check mark.
    std::vector<RemovalRow> RemovalRows() const;

    // Lives as long as the page, so a rebuilt list keeps the user's order.
    ColumnSort Order;

    ui::TabSheet& ResultListSheet;
    ui::Image ResultsWarningImage{&ResultListSheet, "ResultsWarningImage"};
    ui::ShadowLabel ResultsHeading{&ResultListSheet, "ResultsHeading"};
    ui::SpeedButton LegendButton{&ResultListSheet, "LegendButton"};
    ui::Shade ResultsShade{&ResultListSheet, "ResultsShade"};
    ui::ListView FindingList{&ResultListSheet, "FindingList"};
    ui::Label MarkHint{&ResultListSheet, "MarkHint"};
    ui::SpeedButton ShowReportButton{&ResultListSheet, "ShowReportButton"};
    ui::SpeedButton ResultsContinueButton{&ResultListSheet, "ResultsContinueButton"};

  private:
    const ProgramState& state_;
};

} // namespace quorvex
