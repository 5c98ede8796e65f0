#include "window/review/ResultListPage.h"

#include "window/review/Layout.h"

namespace quorvex {

namespace {

// The header strip, the list, and the button row at 216.
void LayOut(ResultListPage& p) {
    using review::Place;
    Place(p.Image5, 8, 4, 20, 20);
    p.Image5.Source = ui::Picture::Warning;
    Place(p.Label35, 32, 7, 200, 16, "Detected spyware references:");
    p.Label35.SetFont(review::BoldFont());
    Place(p.SpeedButton11, 423, 3, 23, 22);
    p.SpeedButton11.Image = ui::Glyph::Legend;
    Place(p.Shade2, 8, 25, 438, 2);

    Place(p.PTListView1, 8, 28, 438, 171);
    p.PTListView1.Hint = "Spyware references currently present on your system...";
    p.PTListView1.Columns = {{"Type", 43, 36, 100}, {"Name", 70}, {"Content", 380}};

    Place(p.Label36, 8, 202, 300, 13, "Please mark the components you want to remove.");
    Place(p.SpeedButton7, 238, 216, 105, 18, "Show report");
    p.SpeedButton7.Image = ui::Glyph::Back;
    Place(p.SpeedButton6, 349, 216, 105, 18, "Continue");
    p.SpeedButton6.Image = ui::Glyph::Next;
    p.SpeedButton6.ImageRight = true;
}

} // namespace

ResultListPage::ResultListPage(ui::TabSheet& page, const ProgramState& state)
    : TabSheet6(page), state_(state) {
    LayOut(*this);
    PTListView1.OnCompare = [this](const ui::ListItem& a, const ui::ListItem& b) {
        return PTListView1Compare(a, b);
    };
    PTListView1.OnColumnClick = [this](int column) { PTListView1ColumnClick(column); };
}

void ResultListPage::FillResultList() {
    PTListView1.BeginUpdate();
    PTListView1.Clear();
    for (int index = 1; index <= MaxFindings; ++index) {
        const spyware& finding = state_.SpywareTable[static_cast<std::size_t>(index)];
        if (finding.Kind > 4) // an empty slot ends the findings
            break;
        AddResultItem(finding.Kind, index, ContentOf(finding), finding.Family);
    }
    PTListView1.Sort();
    PTListView1.EndUpdate();
}

void ResultListPage::AddResultItem(std::uint8_t kind, int tableIndex, std::string_view content,
                                   std::string_view family) {
    ui::ListItem row;
    row.Caption = TypeLetter(kind);
    row.Checked = state_.markallbydefault;
    row.ImageIndex = kind;
    row.SubItems = {std::string(family), std::string(content)};
    row.Data = tableIndex;
    PTListView1.AddItem(std::move(row));
}

int ResultListPage::PTListView1Compare(const ui::ListItem& a, const ui::ListItem& b) const {
    auto text = [this](const ui::ListItem& row) -> std::string_view {
        if (SortColumn == 0)
            return row.Caption;
        const auto sub = static_cast<std::size_t>(SortColumn - 1);
        return sub < row.SubItems.size() ? std::string_view(row.SubItems[sub]) : "";
    };
    const int order = CompareTextAscii(text(a), text(b));
    return SortDescending ? -order : order;
}

std::vector<RemovalRow> ResultListPage::RemovalRows() const {
    std::vector<RemovalRow> rows;
    for (const ui::ListItem& row : PTListView1.Items())
        rows.push_back({row.Data, row.ImageIndex, row.Checked});
    return rows;
}

void ResultListPage::PTListView1ColumnClick(int column) {
    if (column == SortColumn)
        SortDescending = !SortDescending;
    SortColumn = column;
    PTListView1.Sort();
}

} // namespace quorvex
