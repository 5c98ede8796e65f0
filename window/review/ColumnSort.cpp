/*
 * Holds the chosen column and direction and makes a list sort by them: a header click runs Pick
 * and then sorts the list, which orders its rows through Compare.
 */
#include "window/review/ColumnSort.h"

#include "engine/removal/FindingRows.h"

#include <string_view>

namespace quorvex {

void ColumnSort::Pick(int column) {
    if (column == Column)
        Descending = !Descending;
    Column = column;
}

int ColumnSort::Compare(const ui::ListItem& a, const ui::ListItem& b) const {
    auto text = [this](const ui::ListItem& row) -> std::string_view {
        // Column 0 is the caption and column n is SubItems[n - 1]. With -1, or where a subitem is
        // missing, the text is empty, so with -1 all rows tie.
        if (Column <= 0)
            return Column == 0 ? std::string_view(row.Caption) : "";
        const auto sub = static_cast<std::size_t>(Column - 1);
        return sub < row.SubItems.size() ? std::string_view(row.SubItems[sub]) : "";
    };
    const int order = CompareTextAscii(text(a), text(b));
    return Descending ? -order : order;
}

// Both handlers refer to this object, and the second to the list, so neither may be moved or
// destroyed while they can still be called.
void ColumnSort::Attach(ui::ListView& list) {
    list.OnCompare = [this](const ui::ListItem& a, const ui::ListItem& b) { return Compare(a, b); };
    list.OnColumnClick = [this, &list](int column) {
        Pick(column);
        list.Sort();
    };
}

} // namespace quorvex
