#include "window/win32/ListViewPeer.h"

#include "platform/win32/WideText.h"
#include "window/win32/WindowSubclass.h"

#include <algorithm>

namespace ui::win32 {

namespace {

constexpr UINT_PTR HeaderWatchId = 1;

bool IsChecked(UINT state) {
    return (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

// Flips a flag for one scope.
class Applying {
  public:
    explicit Applying(bool& flag) : flag_(flag) { flag_ = true; }
    ~Applying() { flag_ = false; }
    Applying(const Applying&) = delete;
    Applying& operator=(const Applying&) = delete;

  private:
    bool& flag_;
};

} // namespace

ListViewPeer::~ListViewPeer() {
    if (Handle()) {
        Subclassing().Remove(Handle(), &ListViewPeer::HeaderWatch, HeaderWatchId);
        SendMessageW(Handle(), LVM_SETIMAGELIST, LVSIL_SMALL, 0);
    }
}

DWORD ListViewPeer::Style() const {
    // The image list is ours to destroy, hence LVS_SHAREIMAGELISTS.
    const DWORD style = LVS_REPORT | LVS_SHAREIMAGELISTS | LVS_SHOWSELALWAYS | WS_BORDER;
    return list_.CheckBoxes ? style : style | LVS_SINGLESEL;
}

void ListViewPeer::AfterCreate() {
    HWND h = Handle();
    const DWORD extended =
        (list_.CheckBoxes ? LVS_EX_CHECKBOXES : 0) | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;
    SendMessageW(h, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
    if (list_.KindPictures) {
        images_ = CreateKindImageList(16);
        SendMessageW(h, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images_.Get()));
    }
    AddColumns();
    Subclassing().Set(h, &ListViewPeer::HeaderWatch, HeaderWatchId,
                      reinterpret_cast<DWORD_PTR>(this));
    Refill();
}

void ListViewPeer::AddColumns() {
    for (std::size_t i = 0; i < list_.Columns.size(); ++i) {
        const ListColumn& c = list_.Columns[i];
        std::wstring caption = quorvex::win32::Utf8ToWide(c.Caption);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = caption.data();
        column.cx = c.Width;
        column.iSubItem = static_cast<int>(i);
        SendMessageW(Handle(), LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
}

// The list view hands the header's notifications to its parent only in part,
// so the width limits are kept here, after every change of a column's width.
LRESULT CALLBACK ListViewPeer::HeaderWatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                           DWORD_PTR self) {
    LRESULT result = Subclassing().Default(hwnd, msg, wp, lp);
    if (msg == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHEADERW*>(lp);
        const HWND headerWindow = reinterpret_cast<HWND>(SendMessageW(hwnd, LVM_GETHEADER, 0, 0));
        if (header->hdr.hwndFrom == headerWindow &&
            (header->hdr.code == HDN_ITEMCHANGEDW || header->hdr.code == HDN_ITEMCHANGEDA))
            reinterpret_cast<ListViewPeer*>(self)->KeepWidthInLimits(header->iItem);
    }
    return result;
}

void ListViewPeer::KeepWidthInLimits(int column) {
    if (column < 0 || column >= static_cast<int>(list_.Columns.size()))
        return;
    const ListColumn& c = list_.Columns[static_cast<std::size_t>(column)];
    const int width = static_cast<int>(SendMessageW(Handle(), LVM_GETCOLUMNWIDTH, column, 0));
    int limited = std::max(width, c.MinWidth);
    if (c.MaxWidth > 0)
        limited = std::min(limited, c.MaxWidth);
    if (limited != width)
        SendMessageW(Handle(), LVM_SETCOLUMNWIDTH, column, MAKELPARAM(limited, 0));
}

void ListViewPeer::ContentChanged() {
    if (shownRows_ != list_.RowsGeneration()) {
        Refill();
        return;
    }
    if (shownOrder_ != list_.OrderGeneration())
        FollowModelOrder();
    MatchCheckMarks();
    MatchSelection();
}

void ListViewPeer::Refill() {
    HWND h = Handle();
    Applying applying(applying_);
    SendMessageW(h, WM_SETREDRAW, FALSE, 0);
    SendMessageW(h, LVM_DELETEALLITEMS, 0, 0);
    const auto& items = list_.Items();
    SendMessageW(h, LVM_SETITEMCOUNT, items.size(), 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ListItem& item = items[i];
        std::wstring caption = quorvex::win32::Utf8ToWide(item.Caption);
        LVITEMW row{};
        row.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        row.iItem = static_cast<int>(i);
        row.pszText = caption.data();
        row.iImage = item.ImageIndex;
        row.lParam = item.Id;
        const int index =
            static_cast<int>(SendMessageW(h, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row)));
        for (std::size_t s = 0; s < item.SubItems.size(); ++s) {
            std::wstring text = quorvex::win32::Utf8ToWide(item.SubItems[s]);
            LVITEMW sub{};
            sub.iSubItem = static_cast<int>(s + 1);
            sub.pszText = text.data();
            SendMessageW(h, LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&sub));
        }
        if (list_.CheckBoxes)
            ShowCheckMark(index, item.Checked);
    }
    MatchSelection();
    FitColumnsToText();
    SendMessageW(h, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(h, nullptr, TRUE);
    shownRows_ = list_.RowsGeneration();
    shownOrder_ = list_.OrderGeneration();
}

void ListViewPeer::FitColumnsToText() {
    for (std::size_t i = 0; i < list_.Columns.size(); ++i)
        if (list_.Columns[i].FitsText) {
            SendMessageW(Handle(), LVM_SETCOLUMNWIDTH, i, MAKELPARAM(LVSCW_AUTOSIZE, 0));
            if (SendMessageW(Handle(), LVM_GETCOLUMNWIDTH, i, 0) < list_.Columns[i].Width)
                SendMessageW(Handle(), LVM_SETCOLUMNWIDTH, i,
                             MAKELPARAM(list_.Columns[i].Width, 0));
        }
}

int CALLBACK ListViewPeer::ByModelOrder(LPARAM a, LPARAM b, LPARAM self) {
    const auto& rank = reinterpret_cast<ListViewPeer*>(self)->rank_;
    return rank.at(a) - rank.at(b);
}

void ListViewPeer::FollowModelOrder() {
    const auto& items = list_.Items();
    for (std::size_t i = 0; i < items.size(); ++i)
        rank_[items[i].Id] = static_cast<int>(i);
    SendMessageW(Handle(), LVM_SORTITEMS, reinterpret_cast<WPARAM>(this),
                 reinterpret_cast<LPARAM>(&ListViewPeer::ByModelOrder));
    rank_.clear();
    shownOrder_ = list_.OrderGeneration();
}

// In a list with check boxes too, so that Space has a row to tick.
void ListViewPeer::MatchSelection() {
    Applying applying(applying_);
    const int selected = list_.ItemIndex();
    const int shown = static_cast<int>(
        SendMessageW(Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (selected == shown)
        return;
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = selected >= 0 ? LVIS_SELECTED | LVIS_FOCUSED : 0;
    SendMessageW(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(selected >= 0 ? selected : shown),
                 reinterpret_cast<LPARAM>(&state));
    if (selected >= 0)
        SendMessageW(Handle(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(selected), FALSE);
}

void ListViewPeer::MatchCheckMarks() {
    if (!list_.CheckBoxes)
        return;
    HWND h = Handle();
    Applying applying(applying_);
    const auto& items = list_.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const UINT state =
            static_cast<UINT>(SendMessageW(h, LVM_GETITEMSTATE, i, LVIS_STATEIMAGEMASK));
        if (IsChecked(state) != items[i].Checked)
            ShowCheckMark(static_cast<int>(i), items[i].Checked);
    }
}

void ListViewPeer::ShowCheckMark(int index, bool checked) {
    LVITEMW state{};
    state.stateMask = LVIS_STATEIMAGEMASK;
    state.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    SendMessageW(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&state));
}

bool ListViewPeer::Notify(const NMHDR& header, LRESULT& result) {
    if (header.code == LVN_COLUMNCLICK) {
        list_.ColumnClick(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
        result = 0;
        return true;
    }
    if (header.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        const UINT changed = change.uNewState ^ change.uOldState;
        if (!applying_ && (change.uChanged & LVIF_STATE) && (changed & LVIS_STATEIMAGEMASK) &&
            list_.CheckBoxes)
            list_.CheckedByUser(change.iItem, IsChecked(change.uNewState));
        if (!applying_ && (change.uChanged & LVIF_STATE) && (changed & LVIS_SELECTED)) {
            if (change.uNewState & LVIS_SELECTED)
                list_.SelectedByUser(change.iItem);
            else if (list_.ItemIndex() == change.iItem)
                list_.SelectedByUser(-1);
        }
        result = 0;
        return true;
    }
    if (header.code == LVN_ITEMACTIVATE) {
        list_.DblClick();
        result = 0;
        return true;
    }
    return false;
}

} // namespace ui::win32
