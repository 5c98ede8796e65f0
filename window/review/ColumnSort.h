#pragma once
// The order of a list's rows by the text of one column, picked by a click on
// its header; a second click on the same header reverses it, another header
// keeps the direction.
#include "window/controls/ListView.h"

namespace quorvex {

struct ColumnSort {
    int Column = 0; // 0: the caption; -1: none, the rows keep the order they came in
    bool Descending = false;

    // Sorts by the column; the other way round when it is the one already.
    void Pick(int column);
    // Negative, zero or positive as a sorts before, with or after b.
    int Compare(const ui::ListItem& a, const ui::ListItem& b) const;
    // The list sorts by this order, and a click on a header picks its column.
    void Attach(ui::ListView& list);
};

} // namespace quorvex
