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

#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvex {

class ResultListPage {
  public:
    // Lays out the page's controls on the given page. The rows' check marks
    // follow state.markallbydefault at the time of each fill.
    ResultListPage(ui::TabSheet& page, const ProgramState& state);

    // Rebuilds the list from the findings table, sorted by the sort state.
    void FillResultList();
    void AddResultItem(std::uint8_t kind, int tableIndex, std::string_view content,
                       std::string_view family);
    int PTListView1Compare(const ui::ListItem& a, const ui::ListItem& b) const;
    // The rows as they are shown, each with its check mark.
    std::vector<RemovalRow> RemovalRows() const;
    void PTListView1ColumnClick(int column);

    // Lives as long as the page, so a rebuilt list keeps the user's order.
    int SortColumn = 0;
    bool SortDescending = false;

    ui::TabSheet& TabSheet6;
    ui::Image Image5{&TabSheet6, "Image5"};                     // red warning picture
    ui::ShadowLabel Label35{&TabSheet6, "Label35"};             // "Detected spyware references:"
    ui::SpeedButton SpeedButton11{&TabSheet6, "SpeedButton11"}; // legend
    ui::Shade Shade2{&TabSheet6, "Shade2"};
    ui::ListView PTListView1{&TabSheet6, "PTListView1"};
    ui::Label Label36{&TabSheet6, "Label36"};                 // "Please mark the components ..."
    ui::SpeedButton SpeedButton7{&TabSheet6, "SpeedButton7"}; // "Show report"
    ui::SpeedButton SpeedButton6{&TabSheet6, "SpeedButton6"}; // "Continue"

  private:
    const ProgramState& state_;
};

} // namespace quorvex
