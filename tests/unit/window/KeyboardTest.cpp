// The window with the keyboard alone: Tab goes round the controls of the
// page in view in reading order, each page puts the focus on its main
// control, Escape leaves a sub-page, Enter and Space press what has the focus.
#include "fakes/FakeSystem.h"
#include "window/controls/Button.h"
#include "window/controls/TabOrder.h"
#include "window/main/MainForm.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

using Names = std::vector<std::string>;

// Comparing names instead of pointers lets a failed check print which controls came in which
// order.
Names NamesOf(const std::vector<ui::Control*>& controls) {
    Names names;
    for (const ui::Control* c : controls)
        names.push_back(c->Name());
    return names;
}

TEST(TabOrder, ReadsRowByRowFromTheLeftWhateverTheOrderOfCreation) {
    ui::Form form("Form");
    // Close is created first and must come last, so an order taken from creation would fail.
    ui::Button close(&form, "Close"), backups(&form, "Backups"), second(&form, "SecondBox");
    ui::CheckBox first(&form, "FirstBox");
    ui::Label link(&form, "Link"), text(&form, "Text");
    ui::Button hidden(&form, "Hidden");
    close.SetBounds(349, 216, 105, 18);
    backups.SetBounds(260, 214, 83, 22); // two pixels higher, the same row
    second.SetBounds(12, 48, 300, 16);
    // FirstBox and Link share the top 32, so the left edge decides between them: 12 before 200.
    first.SetBounds(12, 32, 169, 16);
    link.SetBounds(200, 32, 50, 13);
    // A label joins the round only when TabStop is set. Text stays out without it, although it
    // lies above all the others.
    link.TabStop = true;
    text.SetBounds(0, 0, 50, 13); // no tab stop: plain text
    hidden.SetBounds(0, 100, 10, 10);
    // Were it visible, Hidden would stand between SecondBox at 48 and Backups at 214.
    hidden.Hide();
    form.Show();
    EXPECT_EQ(NamesOf(ui::TabOrder(form)),
              (Names{"FirstBox", "Link", "SecondBox", "Backups", "Close"}));
}

// The form is declared last and so destroyed first, before the state and the fake system it was
// built with.
struct Keyboard : ::testing::Test {
    fakes::FakeSystem sys;
    ProgramState state;
    std::unique_ptr<MainForm> form;
    void SetUp() override {
        sys.AddProcess("C:\\WINDOWS\\EXPLORER.EXE");
        state.PlayAlarmSound = false;
        form = std::make_unique<MainForm>(state, sys, sys);
        form->Show();
    }
    int Page() const { return form->WizardPages.ActivePageIndex(); }
    // The placeholder lets the tests compare a missing focus like a name, without a null check of
    // their own.
    std::string Focused() const {
        return form->FocusedControl() ? form->FocusedControl()->Name() : "(none)";
    }
    // Presses the key as the window does; false when it does nothing.
    bool Press(ui::Key key) {
        // The form answers with a callable that is empty when the key means nothing at the moment.
        // Asking and running are two steps, so a test can tell an ignored key from one that was
        // handled.
        auto action = form->ActionOfKey(key);
        if (!action)
            return false;
        action();
        return true;
    }
    // The focused control after each Tab, once round the page.
    Names TabRound() {
        // The start itself is not listed first but comes last, when the round closes. A list that
        // does not end with it means the focus never came back.
        Names seen;
        const std::string start = Focused();
        // The limit keeps a broken tab order from looping for ever. The longest round in these
        // tests has 9 stops, well below 20.
        for (int i = 0; i < 20; ++i) {
            Press(ui::Key::Tab);
            seen.push_back(Focused());
            if (Focused() == start)
                break;
        }
        return seen;
    }
};

TEST_F(Keyboard, EveryPageFocusesItsMainControlAndTabGoesRoundItInReadingOrder) {
    EXPECT_EQ(Focused(), "(none)") << "nothing before the window is shown";
    // Choosing the page moves the focus to ScanButton, where the round below starts and ends.
    form->WizardPages.SetActivePageIndex(PageStart);
    EXPECT_EQ(Focused(), "ScanButton");
    EXPECT_EQ(TabRound(),
              (Names{"BannerWebLink", "AuthorLink", "MoreInformationLink", "IntroWebLink",
                     "StartWebLink", "ConfigurationButton", "ScanButton"}));
    // One step back from ScanButton is the stop before it in the round, and the Enter that follows
    // relies on the focus being there.
    Press(ui::Key::BackTab);
    EXPECT_EQ(Focused(), "ConfigurationButton") << "Shift+Tab goes back";

    Press(ui::Key::Enter);
    EXPECT_EQ(Page(), PageSettings) << "Enter pressed the flat button";
    EXPECT_EQ(Focused(), "CheckAllByDefaultBox");
    // BannerWebLink comes late because the round starts at CheckAllByDefaultBox: after the last
    // button it wraps to the banner and then reaches the box again.
    EXPECT_EQ(TabRound(),
              (Names{"ReviewBeforeRemovalBox", "PlayAlarmSoundBox", "AlarmSoundFileEdit",
                     "BrowseSoundButton", "DefaultSettingsButton", "BackupsButton",
                     "SettingsCloseButton", "BannerWebLink", "CheckAllByDefaultBox"}));
}

TEST_F(Keyboard, SpaceTicksABoxAndEnterOnItOrInTheEditBoxDoesNothing) {
    form->ConfigurationButton.Click();
    // The box is read first, so the test does not depend on whether it starts ticked.
    const bool checked = form->CheckAllByDefaultBox.Checked();
    EXPECT_FALSE(Press(ui::Key::Enter));
    Press(ui::Key::Space);
    EXPECT_EQ(form->CheckAllByDefaultBox.Checked(), !checked);
    // In the edit box Space yields no action, where on the check box it did: the key is left to
    // the text.
    form->AlarmSoundFileEdit.SetFocus();
    EXPECT_FALSE(Press(ui::Key::Enter));
    EXPECT_FALSE(Press(ui::Key::Space)) << "a space typed into the box";
}

TEST_F(Keyboard, EscapeLeavesTheSubPagesAsTheirCloseButtonsDo) {
    EXPECT_FALSE(Press(ui::Key::Escape)) << "the start page is no sub-page";
    // Two pages deep, so that each Escape is seen to go back a single page: from the backups to
    // the settings, then to the start.
    form->ConfigurationButton.Click();
    form->BackupsButton.Click();
    ASSERT_EQ(Page(), PageBackups);
    EXPECT_EQ(Focused(), "BackupList");
    Press(ui::Key::Escape);
    EXPECT_EQ(Page(), PageSettings);
    Press(ui::Key::Escape);
    EXPECT_EQ(Page(), PageStart);
    EXPECT_EQ(Focused(), "ScanButton");
    form->MoreInformationLink.Click();
    EXPECT_EQ(Focused(), "InformationCloseButton");
    Press(ui::Key::Escape);
    EXPECT_EQ(Page(), PageStart);
}

TEST_F(Keyboard, TheScanEndsWithTheFocusOnTheWayOn) {
    form->WizardPages.SetActivePageIndex(PageStart);
    // Enter presses ScanButton, and the scan has ended when Press returns. The fake system holds
    // nothing to find, so the way on is AllDoneButton and not the continue button that findings
    // bring.
    Press(ui::Key::Enter);
    ASSERT_EQ(Page(), PageScanLog);
    EXPECT_EQ(Focused(), "AllDoneButton");
    EXPECT_EQ(TabRound(), (Names{"BannerWebLink", "LogView", "SaveReportButton", "AllDoneButton"}));
    Press(ui::Key::Space);
    EXPECT_EQ(Page(), PageFinal);
    EXPECT_EQ(Focused(), "CloseQuorvexButton");
    Press(ui::Key::Enter);
    EXPECT_FALSE(form->Visible());
}

} // namespace
} // namespace quorvex
