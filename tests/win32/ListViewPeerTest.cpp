// The result list as a real list view under Wine: rows, check boxes, the
// kind pictures, column clicks and the width limits of the "Type" column;
// and the items page of a backup, whose paths are never cut.
#include "engine/core/ScanLog.h"
#include "fakes/FakeDesktop.h"
#include "fakes/FamilyCodes.h"
#include "fakes/ScanPageControls.h"
#include "platform/win32/WideText.h"
#include "window/review/BackupItemsPage.h"
#include "window/review/ResultListPage.h"
#include "window/win32/NativeForm.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include "platform/win32/WinApi.h"
#include <commctrl.h>

namespace quorvex {
namespace {

using testing::ChildWithText;
using testing::PumpMessages;

// LVM_GETITEMTEXTW returns the number of characters it copied, and the string is built from that
// count. The buffer holds 511 characters and the terminator, so a longer cell would come back cut.
// The result is UTF-8, which lets the tests compare it directly with the model's strings.
std::string CellText(HWND list, int row, int column) {
    wchar_t buffer[512];
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = 512;
    const auto length = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                     reinterpret_cast<LPARAM>(&item));
    return win32::WideToUtf8(std::wstring(buffer, static_cast<std::size_t>(length)));
}

// A list view keeps its check box as a state image: 1 is the empty box, 2 the ticked one.
// INDEXTOSTATEIMAGEMASK(2) shifts the 2 into bits 12 to 15, giving 0x2000, and the mask drops
// selection and focus bits. A row that does not exist has state 0 and reads as unchecked.
bool CheckedInWindow(HWND list, int row) {
    const auto state =
        SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK);
    return (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

// Only the fields named in the mask are filled in. If the row does not exist, iImage keeps its
// initial 0, so compare the row count first, as ExpectWindowMatchesModel does.
int ImageInWindow(HWND list, int row) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item.iImage;
}

// The point is in the client coordinates of the window that gets the messages, so a header click
// needs the header's own coordinates. The real mouse pointer stays where it is. Pumping afterwards
// lets posted consequences run before the caller checks anything.
void ClickAt(HWND window, POINT p) {
    const LPARAM at = MAKELPARAM(p.x, p.y);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(window, WM_LBUTTONUP, 0, at);
    PumpMessages();
}

// The members build on each other in declaration order: the reporter needs state and desktop, the
// page needs its sheet, the sheet its page control and that the form. The native window comes
// last, made in SetUp, so it is destroyed before the controls it shows.
struct ResultListWindow : ::testing::Test {
    ProgramState state;
    fakes::ScanPageControls scanPage;
    fakes::FakeDesktop desktop;
    RunReporter& report = scanPage.Reporter(state, desktop);
    ui::Form form{"MainForm"};
    ui::PageControl pages{&form, "WizardPages"};
    ui::TabSheet& sheet = pages.AddPage("ResultListSheet");
    ResultListPage page{sheet, state};
    std::unique_ptr<ui::win32::NativeForm> window;
    HWND list = nullptr;

    // Bounds are set before the native window is made from the form, so the list starts at its
    // laid-out size. FindWindowExW looks at direct children only, so the list has to be a direct
    // child of the form's window.
    void SetUp() override {
        form.SetBounds(0, 0, 462, 250);
        pages.SetBounds(0, 0, 462, 250);
        sheet.SetBounds(0, 0, 462, 250);
        state.ResetFindings();
        window = std::make_unique<ui::win32::NativeForm>(form);
        form.Show();
        PumpMessages();
        list = FindWindowExW(window->Handle(), nullptr, WC_LISTVIEWW, nullptr);
        ASSERT_NE(list, nullptr);
    }

    // Files, folders and processes are added with an empty root; only registry findings name one.
    // The ASSERT ends just this helper, so a refused finding marks the test as failed while the
    // test body carries on.
    void Add(std::uint8_t family, std::uint8_t kind, std::string root, std::string path,
             std::string value = {}) {
        ASSERT_TRUE(AddFinding(state, report, family, kind, root, path, value));
    }

    int RowsInWindow() const {
        return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    }

    // The window shows the model's rows, in its order, with its check marks.
    void ExpectWindowMatchesModel() {
        // This must be an ASSERT: with unequal counts the loop would ask the model for rows it
        // does not have.
        ASSERT_EQ(RowsInWindow(), page.FindingList.Count());
        for (int row = 0; row < RowsInWindow(); ++row) {
            const ui::ListItem& item = page.FindingList.Item(row);
            EXPECT_EQ(CellText(list, row, 0), item.Caption) << row;
            // Column 0 is the caption, so window column n corresponds to SubItems entry n - 1.
            EXPECT_EQ(CellText(list, row, 1), item.SubItems.at(0)) << row;
            EXPECT_EQ(CellText(list, row, 2), item.SubItems.at(1)) << row;
            EXPECT_EQ(CheckedInWindow(list, row), item.Checked) << row;
            EXPECT_EQ(ImageInWindow(list, row), item.ImageIndex) << row;
        }
    }
};

TEST_F(ResultListWindow, AFullTableFillsTheWindowAndTheFillChecksNothingOnItsOwn) {
    // The second round refills a list that still shows the first round's checked rows. It
    // therefore also shows that old rows are replaced and that their check marks do not carry over
    // when the default is off.
    for (bool markAll : {true, false}) {
        state.ResetFindings();
        // Family and kind cycle through 1, 2, 3, 0 as i grows, so the full table mixes all four
        // values of each, and the number in the path keeps every entry distinct.
        for (int i = 1; i <= MaxFindings; ++i)
            Add(static_cast<std::uint8_t>(i % 4), static_cast<std::uint8_t>(i % 4), "",
                "C:\\spy\\" + std::to_string(i));
        state.CheckAllByDefault = markAll;
        page.FillResultList();
        PumpMessages();
        for (const ui::ListItem& row : page.FindingList.Items())
            ASSERT_EQ(row.Checked, markAll) << "a check mark raised by the fill reached the row";
        ExpectWindowMatchesModel();
    }
}

TEST_F(ResultListWindow, TheUsersCheckBoxClickReachesTheRow) {
    state.CheckAllByDefault = true;
    Add(FamilyAureate, KindFile, "", "C:\\a.dll");
    Add(FamilyCydoor, KindFolder, "", "C:\\Cydoor");
    page.FillResultList();
    PumpMessages();

    RECT bounds{};
    // LVM_GETITEMRECT reads the wanted kind of rectangle from the left field and then overwrites
    // the whole structure with the answer.
    bounds.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&bounds));
    LVHITTESTINFO hit{};
    // The probe moves right one pixel at a time at half the row's height until the hit test
    // reports the state image. This way the test does not depend on where the check box is drawn.
    for (hit.pt = {bounds.left, (bounds.top + bounds.bottom) / 2}; hit.pt.x < bounds.right;
         ++hit.pt.x) {
        SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.flags & LVHT_ONITEMSTATEICON)
            break;
    }
    // The loop can also end by running off the row, with the flags of the last miss still in hit,
    // so success is confirmed before clicking.
    ASSERT_TRUE(hit.flags & LVHT_ONITEMSTATEICON) << "no check box found in row 1";
    ClickAt(list, hit.pt);

    // The window alone is not enough: the click has to reach the model's row as well. Row 0
    // staying checked shows that only the clicked row changed.
    EXPECT_FALSE(CheckedInWindow(list, 1));
    EXPECT_FALSE(page.FindingList.Item(1).Checked);
    EXPECT_TRUE(page.FindingList.Item(0).Checked);
}

TEST_F(ResultListWindow, AHeaderClickResortsTheWindowWithItsCheckMarks) {
    state.CheckAllByDefault = true;
    Add(FamilyTimeSink, KindRegistry, "HKEY_LOCAL_MACHINE", "Software\\TimeSink");
    Add(FamilyAureate, KindFile, "", "C:\\advert.dll");
    Add(FamilyCydoor, KindFolder, "", "C:\\Cydoor");
    Add(FamilyCometCursor, KindProcess, "", "cmesys.exe");
    page.FillResultList();
    // One row is made different from the rest before sorting, so a check mark that stayed at its
    // position instead of moving with its row would be noticed.
    page.FindingList.SetChecked(1, false); // the file row
    PumpMessages();
    ASSERT_EQ(CellText(list, 0, 0), "D");

    // The header is a window of its own inside the list, and HDM_GETITEMRECT answers in that
    // window's coordinates. The click goes to the middle of the item because the edges are
    // dividers, where a press starts resizing the column.
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    RECT type{};
    SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&type));
    ClickAt(header, {(type.left + type.right) / 2, (type.top + type.bottom) / 2});

    EXPECT_TRUE(page.Order.Descending);
    EXPECT_EQ(CellText(list, 0, 0), "R");
    // The file row was row 1 of four in ascending order, so reversing the order puts it at 3 - 1 =
    // 2, still unchecked.
    EXPECT_EQ(CellText(list, 2, 2), "C:\\advert.dll");
    EXPECT_FALSE(CheckedInWindow(list, 2));
    ExpectWindowMatchesModel();
}

TEST_F(ResultListWindow, TheTypeColumnKeepsItsWidthLimitsAndTheListHasItsPictures) {
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 43);
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 2, 0), 380);
    // The wanted width is the low word of the last argument. For column 0 a request for 200 ends
    // at 100 and one for 10 at 36, while column 1 takes the 10 as given, so the limits belong to
    // the first column alone.
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(200, 0));
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 100);
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(10, 0));
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 36);
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(10, 0));
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 10);

    auto images =
        reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images), 5);
    int width = 0, height = 0;
    ImageList_GetIconSize(images, &width, &height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    const auto extended = SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    EXPECT_TRUE(extended & LVS_EX_CHECKBOXES);
    EXPECT_TRUE(extended & LVS_EX_FULLROWSELECT);
}

// The path column grows to the longest path and the list scrolls sideways;
// short paths leave it as it was laid out.
TEST(BackupItemsWindow, APathIsShownWholeAndTheListScrollsSideways) {
    ui::Form form{"MainForm"};
    ui::PageControl pages{&form, "WizardPages"};
    ui::TabSheet& sheet = pages.AddPage("BackupItemsSheet");
    BackupItemsPage page{sheet};
    form.SetBounds(0, 0, 462, 250);
    pages.SetBounds(0, 0, 462, 250);
    sheet.SetBounds(0, 0, 462, 250);
    ui::win32::NativeForm window(form);
    form.Show();
    PumpMessages();
    HWND list = FindWindowExW(window.Handle(), nullptr, WC_LISTVIEWW, nullptr);
    ASSERT_NE(list, nullptr);
    // Each call replaces the page's content with a backup of one entry. The test calls it twice on
    // the same page, so the second fill starts from the column width the first one left.
    auto fill = [&](const std::string& origin) {
        BackupEntry entry;
        entry.Kind = "file";
        entry.How = "moved";
        entry.Origin = origin;
        page.Fill({"C:\\Backup", "2026-12-01 10.00.00", 1}, {entry});
        PumpMessages();
    };
    const std::string longPath = "C:\\Documents and Settings\\All Users\\Application Data\\"
                                 "Cydoor Technologies\\Cache\\Desktop\\cd_load.exe";
    fill(longPath);
    const auto width = SendMessageW(list, LVM_GETCOLUMNWIDTH, 2, 0);
    const std::wstring text = win32::Utf8ToWide(longPath);
    // LVM_GETSTRINGWIDTHW measures the bare text in the list's font, without the cell's margins.
    // The column has to be strictly wider, or the end of the path would be replaced by an
    // ellipsis.
    EXPECT_GT(width,
              SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
    // The list view sets WS_HSCROLL itself when its columns are wider than its client area, so the
    // style bit tells whether the bar is there.
    EXPECT_TRUE(GetWindowLongPtrW(list, GWL_STYLE) & WS_HSCROLL) << "the list scrolls sideways";
    EXPECT_EQ(CellText(list, 0, 2), longPath);
    EXPECT_TRUE(CheckedInWindow(list, 0));

    // The short path must bring the column back to its laid-out 222, which shows that the growth
    // is worked out anew for each fill.
    fill("C:\\a.dll");
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 2, 0), 222);
}

} // namespace
} // namespace quorvex
