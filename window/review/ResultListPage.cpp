#include "window/review/ResultListPage.h"

#include "window/review/Layout.h"

namespace quorvex {

namespace {

// The header strip, the list, and the button row at 216.
void LayOut(ResultListPage& p) {
    using review::Place;
    Place(p.ResultsWarningImage, 8, 4, 20, 20);
    p.ResultsWarningImage.Source = ui::Picture::Warning;
    Place(p.ResultsHeading, 32, 7, 200, 16, "Detected spyware references:");
    p.ResultsHeading.SetFont(review::BoldFont());
    Place(p.LegendButton, 423, 3, 23, 22);
    p.LegendButton.Image = ui::Glyph::Legend;
    Place(p.ResultsShade, 8, 25, 438, 2);

    Place(p.FindingList, 8, 28, 438, 171);
    p.FindingList.Hint = "Spyware references currently present on your system...";
    p.FindingList.Columns = {{"Type", 43, 36, 100}, {"Name", 70}, {"Content", 380}};

    Place(p.MarkHint, 8, 202, 300, 13, "Please mark the components you want to remove.");
    Place(p.ShowReportButton, 238, 216, 105, 18, "Show report");
    p.ShowReportButton.Image = ui::Glyph::Back;
    Place(p.ResultsContinueButton, 349, 216, 105, 18, "Continue");
    p.ResultsContinueButton.Image = ui::Glyph::Next;
    p.ResultsContinueButton.ImageRight = true;
}

} // namespace

ResultListPage::ResultListPage(ui::TabSheet& page, const ProgramState& state)
    : ResultListSheet(page), state_(state) {
    LayOut(*this);
    Order.Attach(FindingList);
}

void ResultListPage::FillResultList() {
    FindingList.BeginUpdate();
    FindingList.Clear();
    for (int index = 1; index <= MaxFindings; ++index) {
        const Finding& finding = state_.Findings[static_cast<std::size_t>(index)];
        if (finding.Kind > 4) // an empty slot ends the findings
            break;
        AddResultItem(finding.Kind, index, ContentOf(finding), finding.Family);
    }
    FindingList.Sort();
    FindingList.EndUpdate();
}

void ResultListPage::AddResultItem(std::uint8_t kind, int tableIndex, std::string_view content,
                                   std::string_view family) {
    ui::ListItem row;
    row.Caption = TypeLetter(kind);
    row.Checked = state_.CheckAllByDefault;
    row.ImageIndex = kind;
    row.SubItems = {std::string(family), std::string(content)};
    row.Data = tableIndex;
    FindingList.AddItem(std::move(row));
}

std::vector<RemovalRow> ResultListPage::RemovalRows() const {
    std::vector<RemovalRow> rows;
    for (const ui::ListItem& row : FindingList.Items())
        rows.push_back({row.Data, row.ImageIndex, row.Checked});
    return rows;
}

} // namespace quorvex
