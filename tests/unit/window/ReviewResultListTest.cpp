/*
 * Checks how the result list page turns the finding table into rows and how it sorts them.
 * FillResultList builds the rows anew from the table, takes their check marks from
 * state.CheckAllByDefault and puts them in the order held in page.Order. Clicks on a column header
 * change that order, which is why it outlives a refill. A row's Data leads back to its finding, so
 * the tests can match rows and findings whatever the sorting.
 */
#include "fakes/FamilyCodes.h"
#include "unit/window/ReviewFixture.h"

namespace quorvex {
namespace {

using Texts = std::vector<std::string>;

// Adds nothing to the fixture; it gives these tests their own name and ResultListOrder a base.
struct ResultList : ReviewFixture {};

TEST_F(ResultList, OneRowPerFindingWithLetterFamilyContentPictureAndTableIndex) {
    // Input on the first two lines, expected row text on the third. The content of a registry
    // finding is root, path and, if there is one, value, joined by backslashes with the root
    // spelled as given. Family 7 has no name and must come out as "unknown".
    struct Case {
        std::uint8_t Family, Kind;
        const char *Root, *Path, *Value;
        const char *Letter, *FamilyText, *Content;
    };
    const Case cases[] = {
        {FamilyAureate, KindFile, "", "C:\\WINDOWS\\SYSTEM\\advert.dll", "", "F", "Aureate",
         "C:\\WINDOWS\\SYSTEM\\advert.dll"},
        {FamilyTimeSink, KindRegistry, "HKEY_LOCAL_MACHINE", "Software\\TimeSink", "", "R",
         "TimeSink", "HKEY_LOCAL_MACHINE\\Software\\TimeSink"},
        {FamilyCydoor, KindRegistry, "HKEY_CURRENT_USER", "Software\\Cydoor", "AdsId", "R",
         "Cydoor", "HKEY_CURRENT_USER\\Software\\Cydoor\\AdsId"},
        {FamilyCometCursor, KindRegistry, "HKEY_Classes_root", "CLSID\\{1678F7E1}", "", "R",
         "CometCursor", "HKEY_Classes_root\\CLSID\\{1678F7E1}"},
        {FamilyCometCursor, KindProcess, "", "cmesys.exe", "", "M", "CometCursor", "cmesys.exe"},
        {7, KindFolder, "", "C:\\WINDOWS\\Cydoor", "", "D", "unknown", "C:\\WINDOWS\\Cydoor"},
    };
    for (const Case& c : cases)
        Add(c.Family, c.Kind, c.Root, c.Path, c.Value);

    page.FillResultList();

    ASSERT_EQ(page.FindingList.Count(), 6);
    for (const ui::ListItem& row : page.FindingList.Items()) {
        // Data is the finding's index in the table and counts from 1. These are ASSERTs because
        // the value is used as an array index right after.
        ASSERT_GE(row.Data, 1);
        ASSERT_LE(row.Data, 6);
        // The cases were added in this order, so finding 1 is cases[0], wherever its row is
        // displayed.
        const Case& c = cases[row.Data - 1];
        EXPECT_EQ(row.Caption, c.Letter) << c.Content;
        EXPECT_EQ(row.SubItems, (std::vector<std::string>{c.FamilyText, c.Content}));
        // The kind number also serves as the picture index.
        EXPECT_EQ(row.ImageIndex, c.Kind) << c.Content;
        EXPECT_TRUE(row.Checked);
    }
}

TEST_F(ResultList, EmptyTableGivesAnEmptyList) {
    page.FillResultList();
    EXPECT_EQ(page.FindingList.Count(), 0);
}

TEST_F(ResultList, AFullTableGivesEveryFindingItsOwnRow) {
    // The path ends in the finding's index, so each row's text can be checked against its Data.
    for (int i = 1; i <= MaxFindings; ++i)
        Add(FamilyAureate, KindFile, "", "C:\\f\\" + std::to_string(i));
    page.FillResultList();
    ASSERT_EQ(page.FindingList.Count(), MaxFindings);
    // One element more than MaxFindings, because the indexes start at 1; element 0 stays false.
    // Two rows with the same index would leave another element false and make the count below too
    // small.
    std::vector<bool> seen(MaxFindings + 1);
    for (const ui::ListItem& row : page.FindingList.Items()) {
        EXPECT_EQ(row.SubItems.at(1), "C:\\f\\" + std::to_string(row.Data));
        seen.at(static_cast<std::size_t>(row.Data)) = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), MaxFindings);
}

TEST_F(ResultList, CheckMarksFollowTheSettingAtEveryFill) {
    Add(FamilyAureate, KindFile, "", "C:\\a.dll");
    Add(FamilyCydoor, KindFolder, "", "C:\\Cydoor");
    // The marks are set during the fill, so the setting has to be in place before it.
    state.CheckAllByDefault = false;
    page.FillResultList();
    for (const ui::ListItem& row : page.FindingList.Items())
        EXPECT_FALSE(row.Checked);

    state.CheckAllByDefault = true;
    page.FillResultList();
    page.FindingList.SetChecked(0, false); // the user's mark is lost on the next fill
    page.FillResultList();
    for (const ui::ListItem& row : page.FindingList.Items())
        EXPECT_TRUE(row.Checked);
}

TEST(CompareTextAscii, FoldsOnlyAsciiLettersAndComparesBytes) {
    struct Case {
        const char *A, *B;
        int Expected;
    };
    const Case cases[] = {
        {"Aureate", "aUREATE", 0},
        {"Cydoor", "Cydoor2", -1}, // a prefix sorts first, by the length difference
        {"abc", "a", 2},
        {"A", "C", -2},                        // difference of the bytes
        {"_", "a", '_' - 'A'},                 // letters are folded up, so "_" sorts after them
        {"\xC3\xA9", "\xC3\x89", 0xA9 - 0x89}, // no folding outside ASCII
        {"\xE9", "A", 0xE9 - 'A'},             // bytes compare unsigned
        {"", "", 0},
    };
    // The exact result is checked, not just its sign. "Cydoor" against "Cydoor2" gives 6 - 7 = -1,
    // "abc" against "a" gives 3 - 1 = 2, and 0xE9 against "A" gives 233 - 65 = 168, which would be
    // negative if bytes were compared as signed.
    for (const Case& c : cases)
        EXPECT_EQ(CompareTextAscii(c.A, c.B), c.Expected) << c.A << " / " << c.B;
}

TEST_F(ResultList, DescendingOrderNegatesTheComparison) {
    ui::ListItem a{"F", {"Aureate", "x"}}, b{"R", {"aureate", "y"}};
    // The order starts on column 0, the type letter, where "F" sorts before "R".
    EXPECT_LT(page.Order.Compare(a, b), 0);
    page.Order.Column = 1;
    // Column 1 is the first sub-item. The two names differ only in case, so they count as equal.
    EXPECT_EQ(page.Order.Compare(a, b), 0);
    page.Order.Column = 2;
    page.Order.Descending = true;
    // "x" against "y" gives -1, which the descending order turns into 1.
    EXPECT_EQ(page.Order.Compare(a, b), 1);
}

// Adds the findings in an order that matches no sorted column, so that a list left unsorted would
// be noticed.
struct ResultListOrder : ResultList {
    void SetUp() override {
        Add(FamilyTimeSink, KindRegistry, "HKEY_LOCAL_MACHINE", "Software\\TimeSink");
        Add(FamilyAureate, KindFile, "", "C:\\advert.dll");
        Add(FamilyCydoor, KindFolder, "", "C:\\Cydoor");
        Add(FamilyCometCursor, KindProcess, "", "cmesys.exe");
        page.FillResultList();
    }
    std::vector<std::string> Families() const {
        std::vector<std::string> families;
        for (const ui::ListItem& row : page.FindingList.Items())
            families.push_back(row.SubItems.at(0));
        return families;
    }
};

TEST_F(ResultListOrder, HeaderClicksReverseTheSameColumnAndKeepTheDirectionForAnother) {
    EXPECT_EQ(Rows(), (Texts{"D C:\\Cydoor", "F C:\\advert.dll", "M cmesys.exe",
                             "R HKEY_LOCAL_MACHINE\\Software\\TimeSink"}));
    // The list is already sorted by column 0, so the first click on it reverses the direction.
    page.FindingList.ColumnClick(0);
    EXPECT_EQ(Rows(), (Texts{"R HKEY_LOCAL_MACHINE\\Software\\TimeSink", "M cmesys.exe",
                             "F C:\\advert.dll", "D C:\\Cydoor"}));
    // A different column keeps the descending direction that the last click left; it does not
    // start again with ascending.
    page.FindingList.ColumnClick(1);
    EXPECT_EQ(Families(), (Texts{"TimeSink", "Cydoor", "CometCursor", "Aureate"}));
    page.FindingList.ColumnClick(1);
    EXPECT_EQ(Families(), (Texts{"Aureate", "CometCursor", "Cydoor", "TimeSink"}));
}

TEST_F(ResultListOrder, ARebuiltListComesOutInTheLastChosenOrder) {
    // The first click sorts by content in ascending order, the second reverses it. The registry
    // row then leads, since "H" sorts after the "C" the other three begin with once case is
    // ignored.
    page.FindingList.ColumnClick(2);
    page.FindingList.ColumnClick(2);
    const Texts chosen = Rows();
    EXPECT_EQ(chosen.front(), "R HKEY_LOCAL_MACHINE\\Software\\TimeSink");
    // Rebuilds the rows from the table, where they stand in the order they were added, so equality
    // with the chosen order means they were sorted again.
    page.FillResultList();
    EXPECT_EQ(Rows(), chosen);
}

TEST_F(ResultList, PageHoldsTheListAndItsButtonsWhereTheWindowExpectsThem) {
    EXPECT_EQ(page.FindingList.GetBounds(), (ui::Bounds{8, 28, 438, 171}));
    EXPECT_EQ(page.FindingList.Parent(), &resultSheet);
    ASSERT_EQ(page.FindingList.Columns.size(), 3u);
    EXPECT_EQ(page.FindingList.Columns[0].Caption, "Type");
    EXPECT_EQ(page.ResultsHeading.Caption(), "Detected spyware references:");
    EXPECT_EQ(page.MarkHint.Caption(), "Please mark the components you want to remove.");
    EXPECT_EQ(page.LegendButton.GetBounds().Width, 23);
    EXPECT_EQ(page.LegendButton.GetBounds().Height, 22);
    for (const ui::SpeedButton* b : {&page.ResultsContinueButton, &page.ShowReportButton}) {
        EXPECT_EQ(b->GetBounds().Top, 216);
        EXPECT_EQ(b->GetBounds().Height, 18);
    }
    EXPECT_EQ(page.ShowReportButton.Caption(), "Show report");
    EXPECT_EQ(page.ResultsContinueButton.Caption(), "Continue");
}

} // namespace
} // namespace quorvex
