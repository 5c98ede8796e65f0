#pragma once
#include "window/controls/Control.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {

struct ListColumn {
    std::string Caption;
    int Width = 50;
    int MinWidth = 0; // 0: no limit
    int MaxWidth = 0; // 0: no limit
    // Grows to its longest text, never below Width: the list then scrolls
    // sideways rather than cut a text short.
    bool FitsText = false;
};

// One row of a report-style list: a check mark, a small image, a hidden
// integer and the texts of its columns (the caption is column 0).
struct ListItem {
    std::string Caption;
    std::vector<std::string> SubItems;
    int ImageIndex = -1;
    bool Checked = false;
    int Data = 0;
    int Id = 0; // set by the list: tells rows apart whatever their order
};

// A report-style list, with check boxes or with one selected row (a list
// with check boxes may have a selected row too: the one Space ticks). Rows
// are kept in display order; a sort reorders them through the compare
// callback. Changes made between BeginUpdate and EndUpdate reach the window
// once, at the closing EndUpdate.
class ListView : public Control {
  public:
    using Control::Control;

    // Fixed once the native window exists.
    std::vector<ListColumn> Columns;
    bool CheckBoxes = true;   // false: one row at a time is selected instead
    bool KindPictures = true; // the rows show the pictures of the finding kinds

    // A double-click on a row, or Enter in the list.
    std::function<void()> OnDblClick;
    bool TakesFocus() const override { return true; }
    std::function<void()> KeyAction(Key key) override {
        if (key == Key::Enter && OnDblClick)
            return [this] { DblClick(); };
        return {};
    }

    // Negative, zero or positive as the first row sorts before, together with
    // or after the second.
    std::function<int(const ListItem&, const ListItem&)> OnCompare;
    std::function<void(int column)> OnColumnClick;

    int Count() const { return static_cast<int>(items_.size()); }
    const std::vector<ListItem>& Items() const { return items_; }
    const ListItem& Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }

    // Appends a row; returns its display index.
    int AddItem(ListItem item);
    void Clear();
    void SetChecked(int index, bool checked);
    // The selected row's display index, -1 when none is.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // Reorders all rows through OnCompare; rows that compare equal keep their
    // order.
    void Sort();

    void BeginUpdate() { ++updateDepth_; }
    void EndUpdate();

    // From the native window: the user clicked a column header or changed a
    // check box (the window shows it already, so nothing is sent back).
    void ColumnClick(int column);
    void CheckedByUser(int index, bool checked);
    // The user selected a row (-1: none) or activated the selected one.
    void SelectedByUser(int index);
    void DblClick();

    // For the peer: bumped when rows come or go, and when their order changes.
    unsigned RowsGeneration() const { return rowsGeneration_; }
    unsigned OrderGeneration() const { return orderGeneration_; }

    // Scales the column widths with the control.
    void Scale(int percent) override;

  private:
    void Changed();

    std::vector<ListItem> items_;
    int selectedId_ = 0; // 0: no row is selected; follows its row through a sort
    int nextId_ = 1;
    int updateDepth_ = 0;
    bool pending_ = false;
    unsigned rowsGeneration_ = 0;
    unsigned orderGeneration_ = 0;
};

} // namespace ui
