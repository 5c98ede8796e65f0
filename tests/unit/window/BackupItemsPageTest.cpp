// The items page of a backup: the family of each item, the order a header
// click picks, and putting back only the items left checked.
#include "unit/window/WindowUndo.h"

#include <algorithm>

namespace quorvex {
namespace {

// Four items that sort differently by every column, and a registry file
// kept beside them, which is no item.
std::vector<BackupEntry> MixedEntries() {
    auto entry = [](std::string kind, std::string how, std::string origin, std::string value,
                    std::string family) {
        BackupEntry e;
        e.Kind = std::move(kind);
        e.How = std::move(how);
        e.Origin = std::move(origin);
        e.ValueName = std::move(value);
        e.Family = std::move(family);
        return e;
    };
    return {entry("file", "copied", "C:\\Temp\\tsad.dll", "", "TimeSink"),
            entry("folder", "moved", "C:\\Cydoor", "", "Cydoor"),
            entry("hive", "copied", "C:\\WINDOWS\\USER.DAT", "", ""),
            entry("key", "exported", "HKEY_LOCAL_MACHINE\\Software\\Aureate", "", "Aureate"),
            // from a backup made before the families were recorded
            entry("value", "exported", "HKEY_CURRENT_USER\\Software\\Run", "ad", "")};
}

struct ItemsPage : WindowUndo {
    // The page of the form of this run.
    BackupItemsPage& Page() { return form->BackupItems; }
    void FillMixed() {
        Page().Fill({"C:\\Backup\\2026-12-01 10.00.00", "2026-12-01 10.00.00", 4}, MixedEntries());
    }
    // The "Came from" of each row, top to bottom.
    Lines Origins() {
        Lines origins;
        for (const ui::ListItem& row : Page().BackupItemList.Items())
            origins.push_back(row.SubItems.at(1));
        return origins;
    }
    // Clears the check box of the row that came from there, as a click does.
    void Uncheck(const std::string& origin) {
        const Lines origins = Origins();
        const auto at = std::find(origins.begin(), origins.end(), origin);
        ASSERT_NE(at, origins.end()) << origin;
        Page().BackupItemList.CheckedByUser(static_cast<int>(at - origins.begin()), false);
    }
};

TEST_F(ItemsPage, EachItemShowsItsFamilyAndNoneWhereTheBackupNamesNone) {
    FillMixed();
    EXPECT_EQ(Rows(Page().BackupItemList),
              (Lines{"file | TimeSink | C:\\Temp\\tsad.dll | copied",
                     "folder | Cydoor | C:\\Cydoor | moved",
                     "key | Aureate | HKEY_LOCAL_MACHINE\\Software\\Aureate | exported",
                     "value |  | HKEY_CURRENT_USER\\Software\\Run, value \"ad\" | exported"}));
    for (const ui::ListItem& row : Page().BackupItemList.Items())
        EXPECT_TRUE(row.Checked) << row.SubItems[1] << ": every item is checked at first";
}

TEST_F(ItemsPage, AHeaderClickSortsByItsColumnAndTheNextClickReverses) {
    const std::string tsad = "C:\\Temp\\tsad.dll", cydoor = "C:\\Cydoor",
                      aureate = "HKEY_LOCAL_MACHINE\\Software\\Aureate",
                      run = "HKEY_CURRENT_USER\\Software\\Run, value \"ad\"";
    struct Case {
        int Column;
        Lines Ascending, Descending;
    };
    const Case cases[] = {
        {0, {tsad, cydoor, aureate, run}, {run, aureate, cydoor, tsad}},
        {1, {run, aureate, cydoor, tsad}, {tsad, cydoor, aureate, run}}, // no family first
        {2, {cydoor, tsad, run, aureate}, {aureate, run, tsad, cydoor}},
        // the two exported ones keep their order either way
        {3, {tsad, aureate, run, cydoor}, {cydoor, aureate, run, tsad}},
    };
    for (const Case& c : cases) {
        Page().Order = ColumnSort{-1};
        FillMixed();
        Page().BackupItemList.ColumnClick(c.Column);
        EXPECT_EQ(Origins(), c.Ascending) << "column " << c.Column;
        Page().BackupItemList.ColumnClick(c.Column);
        EXPECT_EQ(Origins(), c.Descending) << "column " << c.Column;
        FillMixed();
        EXPECT_EQ(Origins(), c.Descending) << "column " << c.Column << ": kept for the next fill";
    }
}

// The question counts what is checked; with nothing checked nothing is
// asked. Each answered no, so nothing changes in between.
TEST_F(ItemsPage, TheQuestionCountsTheCheckedItems) {
    RemoveFromTheWindow();
    OpenBackupsInANewRun();
    form->Backups.BackupList.DblClick();
    const Lines all = Origins();
    ASSERT_EQ(all.size(), 4u);
    sys.YesAnswer = false;
    struct Case {
        std::size_t Unchecked;
        const char* Question; // empty: none asked
    };
    const Case cases[] = {
        {0, "Put back the 4 items of the backup made 2026-12-13 19.30.05?"},
        {1, "Put back 3 of the 4 items of the backup made 2026-12-13 19.30.05?"},
        {3, "Put back 1 of the 4 items of the backup made 2026-12-13 19.30.05?"},
        {4, ""},
    };
    const Lines files = DriveC();
    for (const Case& c : cases) {
        form->Backups.BackupList.DblClick();
        for (std::size_t i = 0; i < c.Unchecked; ++i)
            Uncheck(all[i]);
        sys.Questions.clear();
        sys.Informations.clear();

        Page().PutBackItemsButton.Click();

        if (*c.Question) {
            ASSERT_EQ(sys.Questions.size(), 1u) << c.Unchecked;
            EXPECT_EQ(sys.Questions[0].substr(0, sys.Questions[0].find("\r\n")), c.Question);
            EXPECT_TRUE(sys.Informations.empty());
        } else {
            EXPECT_TRUE(sys.Questions.empty());
            EXPECT_EQ(sys.Informations, (Lines{"No item is checked: check those to put back."}));
        }
        EXPECT_EQ(DriveC(), files);
        EXPECT_FALSE(form->PutBackResult.Visible());
    }
}

// Sorted first, so a row is found by what it shows, not where it was.
TEST_F(ItemsPage, OnlyTheCheckedItemsGoBackAndTheOthersStayInTheBackup) {
    const Lines files = DriveC();
    const Lines keys = RegistryTree();
    RemoveFromTheWindow();
    OpenBackupsInANewRun();
    form->Backups.BackupList.DblClick();
    Page().BackupItemList.ColumnClick(2);
    Page().BackupItemList.ColumnClick(2);
    const std::string value =
        "HKEY_LOCAL_MACHINE\\" + std::string(RunKey) + ", value \"TimeSink Ad Client\"";
    Uncheck(Tsad);
    Uncheck(value);

    Page().PutBackItemsButton.Click();

    ASSERT_EQ(sys.Questions.size(), 1u);
    EXPECT_EQ(sys.Questions[0].substr(0, sys.Questions[0].find("\r\n")),
              "Put back 2 of the 4 items of the backup made 2026-12-13 19.30.05?");
    EXPECT_EQ(Result(), (Lines{std::string("Restored from ") + FirstBackup +
                                   ": 2 of 2 items put back, 0 already in place, 0 skipped.",
                               "C:\\Temp\\Comet | put back | ",
                               "HKEY_LOCAL_MACHINE\\Software\\Comet | put back | "}));
    EXPECT_EQ(sys.Files.Find(CometFile)->Content, "ANI");
    EXPECT_EQ(sys.Files.Find(Tsad), nullptr);
    for (const BackupEntry& entry : Manifest(FirstBackup)) {
        if (entry.Kind == "file") {
            EXPECT_NE(sys.Files.Find(std::string(FirstBackup) + "\\" + entry.Stored), nullptr)
                << "still in the backup: " << entry.Stored;
        }
    }
    EXPECT_NE(RegistryTree(), keys) << "the value is not back";

    // The rest, from the backups page: what went back already is in place.
    form->BackupItems.BackupItemsCloseButton.Click();
    form->Backups.PutBackButton.Click();
    EXPECT_EQ(Result()[0], std::string("Restored from ") + FirstBackup +
                               ": 2 of 4 items put back, 2 already in place, 0 skipped.");
    EXPECT_EQ(DriveC(), files);
    EXPECT_EQ(RegistryTree(), keys);
}

} // namespace
} // namespace quorvex
