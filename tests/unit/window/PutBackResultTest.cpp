// The put back's result window lists every item the restore names, each
// with what happened to it and why: put back, already in place, left as it
// is, and what was not put back within an item; and a file in use at the
// removal that will no longer be deleted at restart.
#include "window/review/PutBackResultForm.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

using Lines = std::vector<std::string>;

struct Case {
    const char* Name;
    Lines PutBack;
    Lines InPlace;
    Lines Skipped;
    Lines LeftWithin;
    Lines NoLongerDeletedAtRestart;
    Lines Rows;
};

TEST(PutBackResult, ListsEveryItemTheRestoreNamesWithWhatHappenedAndWhy) {
    const Case cases[] = {
        {"all back",
         {"C:\\Temp\\tsad.dll", "HKEY_LOCAL_MACHINE\\Software\\Run, value \"Ad\""},
         {},
         {},
         {},
         {},
         {"C:\\Temp\\tsad.dll | put back | ",
          "HKEY_LOCAL_MACHINE\\Software\\Run, value \"Ad\" | put back | "}},
        {"one there already, one skipped",
         {"C:\\Temp\\Comet"},
         {"HKEY_LOCAL_MACHINE\\Software\\Run, value \"Ad\""},
         {"C:\\Temp\\tsad.dll: exists"},
         {},
         {},
         {"C:\\Temp\\Comet | put back | ",
          "HKEY_LOCAL_MACHINE\\Software\\Run, value \"Ad\" | already in place | ",
          "C:\\Temp\\tsad.dll | left as it is | exists"}},
        // A reason holding ": " of its own is split at the item's end.
        {"a folder merged, a file in it there",
         {"C:\\Temp\\Comet"},
         {},
         {"HKEY_LOCAL_MACHINE\\Software\\Run, value \"Ad\": cannot be written (not removed: "
          "error 5)"},
         {"C:\\Temp\\Comet\\a.ani: exists"},
         {},
         {"C:\\Temp\\Comet | put back | ",
          "HKEY_LOCAL_MACHINE\\Software\\Run, value \"Ad\" | left as it is | cannot be written "
          "(not removed: error 5)",
          "C:\\Temp\\Comet\\a.ani | not put back | exists"}},
        // Files in use at the removal: one still there, one gone before the
        // restart, both kept from it; and one put back after the restart.
        {"files in use at the removal",
         {"C:\\Temp\\advert.dll", "C:\\Temp\\amcis.dll"},
         {"C:\\Temp\\tsad.dll"},
         {},
         {},
         {"C:\\Temp\\tsad.dll", "C:\\Temp\\advert.dll"},
         {"C:\\Temp\\advert.dll | put back | no longer deleted at restart",
          "C:\\Temp\\amcis.dll | put back | ",
          "C:\\Temp\\tsad.dll | already in place | no longer deleted at restart"}},
    };
    for (const Case& c : cases) {
        PutBackResultForm form;
        RestoreResult result;
        result.Readable = true;
        result.PutBack = c.PutBack;
        result.InPlace = c.InPlace;
        result.Skipped = c.Skipped;
        result.LeftWithin = c.LeftWithin;
        result.NoLongerDeletedAtRestart = c.NoLongerDeletedAtRestart;
        form.Fill("C:\\ProgramData\\Quorvex\\Backup\\2026-12-13 19.30.05", result);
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
