// The put back's result window says no more than the restore reports: the
// items it names as left as they are, with their reasons, and the others as
// put back only when their number is the number it put back.
#include "window/review/PutBackResultForm.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

using Lines = std::vector<std::string>;

BackupEntry Entry(std::string kind, std::string origin, std::string valueName = {}) {
    BackupEntry entry;
    entry.Kind = std::move(kind);
    entry.Origin = std::move(origin);
    entry.ValueName = std::move(valueName);
    return entry;
}

const std::vector<BackupEntry> Entries = {Entry("file", "C:\\Temp\\tsad.dll"),
                                          Entry("folder", "C:\\Temp\\Comet"),
                                          Entry("value", "HKEY_LOCAL_MACHINE\\Software\\Run", "Ad"),
                                          Entry("hive", "HKEY_LOCAL_MACHINE\\Software")};

struct Case {
    const char* Name;
    int Restored;
    Lines Skipped;
    Lines Rows;
};

TEST(PutBackResult, ListsWhatTheRestoreReportsAndNoMore) {
    const Case cases[] = {
        {"all back",
         3,
         {},
         {"C:\\Temp\\tsad.dll | put back | ", "C:\\Temp\\Comet | put back | ",
          "HKEY_LOCAL_MACHINE\\Software\\Run, value \"Ad\" | put back | "}},
        {"one named",
         2,
         {"C:\\Temp\\tsad.dll: exists"},
         {"C:\\Temp\\Comet | put back | ",
          "HKEY_LOCAL_MACHINE\\Software\\Run, value \"Ad\" | put back | ",
          "C:\\Temp\\tsad.dll | left as it is | exists"}},
        // One left silently: which two went back is not known.
        {"counts disagree",
         1,
         {"HKEY_LOCAL_MACHINE\\Software\\Run, value \"Ad\": exists"},
         {"HKEY_LOCAL_MACHINE\\Software\\Run, value \"Ad\" | left as it is | exists"}},
        {"named, not in the backup's list",
         3,
         {"HKEY_LOCAL_MACHINE\\Software\\Comet, value \"Path\": exists"},
         {"C:\\Temp\\tsad.dll | put back | ", "C:\\Temp\\Comet | put back | ",
          "HKEY_LOCAL_MACHINE\\Software\\Run, value \"Ad\" | put back | ",
          "HKEY_LOCAL_MACHINE\\Software\\Comet, value \"Path\" | left as it is | exists"}},
    };
    for (const Case& c : cases) {
        PutBackResultForm form;
        RestoreResult result;
        result.Readable = true;
        result.Restored = c.Restored;
        result.Skipped = c.Skipped;
        form.Fill("C:\\ProgramData\\Quorvex\\Backup\\2026-12-13 19.30.05", result, Entries);
        Lines rows;
        for (const ui::ListItem& row : form.ResultItemList.Items())
            rows.push_back(row.Caption + " | " + row.SubItems.at(0) + " | " + row.SubItems.at(1));
        EXPECT_EQ(rows, c.Rows) << c.Name;
        EXPECT_EQ(form.ResultHeading.Caption(), "Put back from 2026-12-13 19.30.05:") << c.Name;
    }
}

TEST(PutBackResult, FitsOnAScreenOf800By600AndEscapeClosesIt) {
    PutBackResultForm form;
    EXPECT_LE(form.GetBounds().Width, 800);
    EXPECT_LE(form.GetBounds().Height, 600);
    for (const ui::Control* c : {static_cast<ui::Control*>(&form.ResultItemList),
                                 static_cast<ui::Control*>(&form.ResultCloseButton)}) {
        EXPECT_LE(c->GetBounds().Left + c->GetBounds().Width, form.GetBounds().Width);
        EXPECT_LE(c->GetBounds().Top + c->GetBounds().Height, form.GetBounds().Height);
    }
    form.ShowModal();
    EXPECT_TRUE(form.ResultCloseButton.Focused() || form.FocusTarget() == &form.ResultCloseButton);
    form.ActionOfKey(ui::Key::Escape)();
    EXPECT_FALSE(form.Visible());
}

} // namespace
} // namespace quorvex
