#include "window/controls/ListView.h"

#include <algorithm>
#include <cmath>

namespace ui {

int ListView::AddItem(ListItem item) {
    item.Id = nextId_++;
    items_.push_back(std::move(item));
    ++rowsGeneration_;
    Changed();
    return Count() - 1;
}

void ListView::Clear() {
    items_.clear();
    selectedId_ = 0;
    ++rowsGeneration_;
    Changed();
}

void ListView::SetChecked(int index, bool checked) {
    ListItem& item = items_.at(static_cast<std::size_t>(index));
    if (item.Checked == checked)
        return;
    item.Checked = checked;
    Changed();
}

int ListView::ItemIndex() const {
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<std::size_t>(i)].Id == selectedId_)
            return i;
    return -1;
}

void ListView::SetItemIndex(int index) {
    const int id = index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].Id : 0;
    if (id == selectedId_)
        return;
    selectedId_ = id;
    Changed();
}

void ListView::Sort() {
    if (!OnCompare)
        return;
    std::stable_sort(items_.begin(), items_.end(),
                     [this](const ListItem& a, const ListItem& b) { return OnCompare(a, b) < 0; });
    ++orderGeneration_;
    Changed();
}

void ListView::EndUpdate() {
    if (updateDepth_ > 0 && --updateDepth_ == 0 && pending_) {
        pending_ = false;
        Notify(Change::Content);
    }
}

void ListView::ColumnClick(int column) {
    if (OnColumnClick)
        OnColumnClick(column);
}

void ListView::CheckedByUser(int index, bool checked) {
    if (index >= 0 && index < Count())
        items_[static_cast<std::size_t>(index)].Checked = checked;
}

void ListView::SelectedByUser(int index) {
    selectedId_ = index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].Id : 0;
}

void ListView::DblClick() {
    if (OnDblClick && ItemIndex() >= 0)
        OnDblClick();
}

void ListView::Scale(int percent) {
    Control::Scale(percent);
    auto scaled = [percent](int value) {
        return static_cast<int>(std::lround(static_cast<double>(value) * percent / 100.0));
    };
    for (ListColumn& column : Columns) {
        column.Width = scaled(column.Width);
        column.MinWidth = scaled(column.MinWidth);
        column.MaxWidth = scaled(column.MaxWidth);
    }
}

void ListView::Changed() {
    if (updateDepth_ > 0)
        pending_ = true;
    else
        Notify(Change::Content);
}

} // namespace ui
