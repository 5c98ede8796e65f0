/*
 * Drives the two Continue steps of the main window and checks the page shown, the captions, the
 * log text and what is left on the fake system. The fixture puts a file and a registry key into
 * the fake system and into the finding table, then bundles its controls into one ReviewContext.
 * ContinueFromScanLogPage reads state.ReviewBeforeRemoval: when set it opens the result list,
 * otherwise it removes the findings at once and writes the result to the log.
 * ContinueFromResultListPage works on the marks in that list, so the tests call it after the first
 * step has filled the rows.
 */
#include "fakes/FamilyCodes.h"
#include "unit/window/ReviewFixture.h"

#include "fakes/LogText.h"
#include "window/main/Pages.h"
#include "window/main/ReviewFlow.h"

namespace quorvex {
namespace {

using Texts = std::vector<std::string>;

// The scan log page as the summary of a scan with findings leaves it.
struct ContinueButtons : ReviewFixture {
    ui::TabSheet& logSheet = pages.Page(PageScanLog);
    ui::ShadowLabel StageCaption{&logSheet, "StageCaption"};
    ui::Label VerdictLabel{&logSheet, "VerdictLabel"};
    ui::Image VerdictImage{&logSheet, "VerdictImage"};
    ui::SpeedButton ScanContinueButton{&logSheet, "ScanContinueButton"};
    ui::SpeedButton AllDoneButton{&logSheet, "AllDoneButton"};
    ui::RichLog LogView{&logSheet, "LogView"};
    ui::Gauge ScanProgress{&logSheet, "ScanProgress"};
    ui::Label HoldOnLabel{&logSheet, "HoldOnLabel"};
    ui::SpeedButton SaveReportButton{&logSheet, "SaveReportButton"};
    ui::Label BackupNote{&pages.Page(PageFinal), "BackupNote"};
    ui::Label RestoreLink{&pages.Page(PageFinal), "RestoreLink"};
    // Members are initialised in the order they are declared, so this bundle has to stay below the
    // controls it is built from, and pageReporter and ctx below it.
    ScanLogPageControls logPage{LogView,         StageCaption, ScanProgress,       HoldOnLabel,
                                VerdictLabel,    VerdictImage, ScanContinueButton, AllDoneButton,
                                SaveReportButton};
    // Writes to this struct's own LogView. Add still passes the base fixture's reporter, so
    // recording the two findings adds no line to the log the tests compare.
    WindowReporter pageReporter{state, sys, logPage, {removalProgress, mainWindow}};
    ReviewContext ctx{state, sys, pageReporter, pages, logPage, page, BackupNote, RestoreLink};

    ContinueButtons() {
        pages.SetActivePageIndex(PageScanLog);
        StageCaption.SetCaption("Finished.");
        AllDoneButton.Hide();
        // Gives the line below its size, which StyledLines shows as "@10". The result lines
        // expected later carry no such suffix.
        LogView.SetSelSize(10);
        pageReporter.LogLine(StyleHit, "2 Spyware references found.");
        // The items have to exist on the system as well as in the finding table. Without them
        // AllGone would be true before any removal had run.
        sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\tsad.dll");
        sys.RegistryData.SetString(RegRoot::LocalMachine, "Software\\Aureate", "Id", "1");
        Add(FamilyTimeSink, KindFile, "", "C:\\WINDOWS\\SYSTEM\\tsad.dll");
        Add(FamilyAureate, KindRegistry, "HKEY_LOCAL_MACHINE", "Software\\Aureate");
    }
    // True when both items are gone, so EXPECT_FALSE(AllGone()) already holds if one of them is
    // left.
    bool AllGone() {
        return !sys.Files.Find("C:\\WINDOWS\\SYSTEM\\tsad.dll") &&
               !sys.RegistryData.Find(RegRoot::LocalMachine, "Software\\Aureate");
    }
};

TEST_F(ContinueButtons, WithTheListShownTheResultListPageComesIntoView) {
    state.ReviewBeforeRemoval = true;
    state.CheckAllByDefault = false;
    ContinueFromScanLogPage(ctx);
    EXPECT_EQ(StageCaption.Caption(), "Cleaning...");
    EXPECT_EQ(pages.ActivePageIndex(), PageResults);
    EXPECT_TRUE(resultSheet.Visible());
    ASSERT_EQ(page.FindingList.Count(), 2);
    EXPECT_FALSE(page.FindingList.Item(0).Checked);
    EXPECT_FALSE(AllGone());
    // The one line is the one the constructor wrote; opening the list adds no result text.
    EXPECT_EQ(LogView.Lines().size(), 1u);
    EXPECT_FALSE(state.CheckAllByDefault);
}

TEST_F(ContinueButtons, WithoutTheListEveryFindingGoesAndTheLogSaysSo) {
    state.ReviewBeforeRemoval = false;
    // Starts as false, the setting that leaves rows unchecked, to show that the direct way turns
    // it on itself and still removes both findings.
    state.CheckAllByDefault = false;
    ContinueFromScanLogPage(ctx);

    EXPECT_TRUE(AllGone());
    EXPECT_TRUE(state.CheckAllByDefault) << "for the rest of the run";
    EXPECT_EQ(sys.RegistryData.Find(RegRoot::CurrentUser, "Software\\Tarnwick"), nullptr)
        << "the stored setting is not touched";
    EXPECT_EQ(pages.ActivePageIndex(), PageScanLog);
    EXPECT_EQ(StageCaption.Caption(), "Cleaning...");
    EXPECT_FALSE(VerdictLabel.Visible());
    EXPECT_FALSE(VerdictImage.Visible());
    EXPECT_FALSE(ScanContinueButton.Visible());
    EXPECT_TRUE(AllDoneButton.Visible());
    // StyledLines puts the style number in angle brackets before the text: the line logged with
    // StyleHit comes back as "<3>". The names of both families are gathered into one sentence.
    EXPECT_EQ(
        fakes::StyledLines(LogView),
        (Texts{
            "<3>2 Spyware references found.@10", "<2>", "<2>Result:", "<2>=======", "<2>",
            "<1>Your System has been cleaned from any",
            "<1>Aureate and Conducent\\TimeSink Spyware references.", "<0>",
            "<0>Removed items are saved in C:\\ProgramData\\Quorvex\\Backup\\2026-12-13 19.30.05",
            "<0>To put them back, run: quorvex.exe --restore "
            "\"C:\\ProgramData\\Quorvex\\Backup\\2026-12-13 19.30.05\""}));
    EXPECT_FALSE(removalProgress.Visible());
}

TEST_F(ContinueButtons, ContinueOnTheListRemovesWhatStaysCheckedThenTheFinalPage) {
    state.ReviewBeforeRemoval = true;
    ContinueFromScanLogPage(ctx);
    // Finds the file's row by its type letter, so the test does not depend on how the list is
    // sorted.
    const int fileRow = page.FindingList.Item(0).Caption == "F" ? 0 : 1;
    page.FindingList.SetChecked(fileRow, false);

    // Removes from the rows the first step filled. The unchecked file stays and the checked
    // registry key goes, which shows that the marks decide and not the finding table.
    ContinueFromResultListPage(ctx);

    EXPECT_EQ(pages.ActivePageIndex(), PageFinal);
    EXPECT_TRUE(sys.Files.Find("C:\\WINDOWS\\SYSTEM\\tsad.dll"));
    EXPECT_FALSE(sys.RegistryData.Find(RegRoot::LocalMachine, "Software\\Aureate"));
    EXPECT_TRUE(sys.ErrorMessages.empty());
}

TEST_F(ContinueButtons, WithoutTheListWhatSurvivedIsCountedAndNamedInRed) {
    state.ReviewBeforeRemoval = false;
    // Two different obstacles, so that the log has to give a reason for each item: the locked file
    // is "in use", the undeletable key is "access denied".
    sys.Files.Find("C:\\WINDOWS\\SYSTEM\\tsad.dll")->Locked = true;
    sys.RegistryData.Find(RegRoot::LocalMachine, "Software\\Aureate")->Undeletable = true;
    ContinueFromScanLogPage(ctx);

    const std::string backup = "C:\\ProgramData\\Quorvex\\Backup\\2026-12-13 19.30.05";
    // Survivors replace the "has been cleaned" sentence with a count and one line each, in style
    // 3. The backup lines are still written although neither item has left the system.
    EXPECT_EQ(fakes::StyledLines(LogView),
              (Texts{"<3>2 Spyware references found.@10", "<2>", "<2>Result:", "<2>=======", "<2>",
                     "<3>2 items are still on your system:",
                     "<3>C:\\WINDOWS\\SYSTEM\\tsad.dll (TimeSink): in use, removed when "
                     "Windows restarts",
                     "<3>HKEY_LOCAL_MACHINE\\Software\\Aureate (Aureate): access denied",
                     "<1>Please reboot your system, then run Quorvex again.", "<0>",
                     "<0>Removed items are saved in " + backup,
                     "<0>To put them back, run: quorvex.exe --restore \"" + backup + "\""}));
}

// The line under it is the link that puts the backup back.
TEST_F(ContinueButtons, TheFinalPageSaysWhereTheBackupIsAndOffersItBackWhenThereIsOne) {
    // The base fixture leaves CheckAllByDefault on, so both rows come up checked and this first
    // pass removes something and has a backup to offer.
    state.ReviewBeforeRemoval = true;
    ContinueFromScanLogPage(ctx);
    ContinueFromResultListPage(ctx);
    EXPECT_TRUE(BackupNote.Visible());
    EXPECT_TRUE(RestoreLink.Visible());
    EXPECT_EQ(BackupNote.Caption(),
              "Removed items are saved in C:\\ProgramData\\Quorvex\\Backup\\2026-12-13 19.30.05");

    // The same list is used again without a refill, now with no row checked. The note and the link
    // must be hidden again by the second pass, not just left as the first one set them.
    for (int row = 0; row < page.FindingList.Count(); ++row)
        page.FindingList.SetChecked(row, false);
    ContinueFromResultListPage(ctx);
    EXPECT_FALSE(BackupNote.Visible()) << "nothing was removed the second time";
    EXPECT_FALSE(RestoreLink.Visible()) << "nothing was removed the second time";
}

} // namespace
} // namespace quorvex
