/*
 * Checks the list control's model without a real window: a counting peer stands where the window
 * would be and records how often the list reports changed content. The tests fill, sort, check and
 * select rows, then compare the rows with that count. Changes made by the program must reach the
 * peer, once for a whole BeginUpdate and EndUpdate block, while those coming from the user must
 * not be sent back. Sorting may move rows but has to keep equal rows in order and the selection on
 * its row.
 */
#include "window/controls/ListView.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

struct CountingPeer : ControlPeer {
    int Content = 0;
    // The comparison adds 1 for a content change and 0 for other kinds, which are not counted.
    void Changed(Change what) override { Content += what == Change::Content; }
};

struct ListViewModel : ::testing::Test {
    ListView list{nullptr, "list"};
    CountingPeer peer;
    void SetUp() override {
        list.AttachPeer(&peer);
        // Only captions are compared, so rows with the same caption are equal to the sort whatever
        // their Data.
        list.OnCompare = [](const ListItem& a, const ListItem& b) {
            return a.Caption.compare(b.Caption);
        };
    }
    std::vector<int> Data() const {
        std::vector<int> data;
        for (const ListItem& item : list.Items())
            data.push_back(item.Data);
        return data;
    }
};

TEST_F(ListViewModel, ABulkFillReachesTheWindowOnceAtTheEnd) {
    list.BeginUpdate();
    list.Clear();
    for (int i = 0; i < 5; ++i)
        list.AddItem({"x", {}, 0, true, i});
    list.Sort();
    // Clear, five additions and the sort have all been held back so far. After EndUpdate a single
    // change counts at once again.
    EXPECT_EQ(peer.Content, 0);
    list.EndUpdate();
    EXPECT_EQ(peer.Content, 1);
    list.SetChecked(2, false);
    EXPECT_EQ(peer.Content, 2);
}

TEST_F(ListViewModel, SortKeepsTheOrderOfEqualRowsAndTellsOnlyAnOrderChange) {
    // As many rows as the result list can hold: for a handful of rows even an
    // unstable sort happens to keep equal rows in order.
    constexpr int Rows = 512;
    // Data 0, 1, 2 give "c", "a", "b" and so on in turn, so the rows start out of order and every
    // caption has many equal rows.
    auto captionOf = [](int data) { return std::string(1, "cab"[data % 3]); };
    for (int data = 0; data < Rows; ++data)
        list.AddItem({captionOf(data), {}, 0, false, data});
    // Built without sorting: all "a" rows by rising Data (1, 4, 7 and on), then "b" (2, 5, 8),
    // then "c" (0, 3, 6).
    std::vector<int> expected;
    for (const char* caption : {"a", "b", "c"})
        for (int data = 0; data < Rows; ++data)
            if (captionOf(data) == caption)
                expected.push_back(data);
    // Two counters, because a sort changes the order but not the set of rows: only the second may
    // move.
    const unsigned rows = list.RowsGeneration(), order = list.OrderGeneration();
    list.Sort();
    EXPECT_EQ(Data(), expected);
    EXPECT_EQ(list.RowsGeneration(), rows);
    EXPECT_NE(list.OrderGeneration(), order);
}

TEST_F(ListViewModel, UserCheckChangesUpdateTheRowWithoutEchoingToTheWindow) {
    list.AddItem({"a", {}, 0, false, 1});
    const int before = peer.Content;
    list.CheckedByUser(0, true);
    list.CheckedByUser(5, true); // a row the list does not have
    EXPECT_TRUE(list.Item(0).Checked);
    EXPECT_EQ(peer.Content, before);
}

// The selection stays on its row through a sort, goes with a clear, and a
// double-click means something only on a selected row.
TEST_F(ListViewModel, TheSelectedRowIsFollowedThroughASortAndGoesWithAClear) {
    int doubleClicks = 0;
    list.OnDblClick = [&] { ++doubleClicks; };
    for (const char* caption : {"b", "c", "a"})
        list.AddItem({caption, {}});
    EXPECT_EQ(list.ItemIndex(), -1);
    list.DblClick();
    EXPECT_EQ(doubleClicks, 0);

    const int before = peer.Content;
    // Row 1 is "c". Selecting it from the program is reported to the peer, unlike SelectedByUser
    // further down.
    list.SetItemIndex(1);
    EXPECT_EQ(peer.Content, before + 1);
    list.Sort();
    EXPECT_EQ(list.ItemIndex(), 2) << "\"c\" sorts last";
    list.DblClick();
    EXPECT_EQ(doubleClicks, 1);

    const int shown = peer.Content;
    list.SelectedByUser(0);
    EXPECT_EQ(list.ItemIndex(), 0);
    EXPECT_EQ(peer.Content, shown) << "the window shows it already";
    list.Clear();
    EXPECT_EQ(list.ItemIndex(), -1);
}

TEST_F(ListViewModel, RowsGetDistinctIdsAndColumnsScaleWithTheControl) {
    list.AddItem({"a", {}});
    list.AddItem({"a", {}});
    EXPECT_NE(list.Item(0).Id, list.Item(1).Id);
    list.Columns = {{"Type", 43, 36, 100}};
    // The factor is a percentage, rounded to the nearest: 43 becomes 47.73 and so 48, 36 becomes
    // 39.96 and so 40. Cutting off the fraction would give 47 and 39.
    list.Scale(111);
    EXPECT_EQ(list.Columns[0].Width, 48);
    EXPECT_EQ(list.Columns[0].MinWidth, 40);
    EXPECT_EQ(list.Columns[0].MaxWidth, 111);
}

} // namespace
} // namespace ui
