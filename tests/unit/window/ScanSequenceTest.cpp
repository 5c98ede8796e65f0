// The main window's scan: its page, the verdict and the buttons it shows after it,
// and the summary in its log.
#include "fakes/FakeSystem.h"
#include "fakes/LogText.h"
#include "window/main/MainForm.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

using Lines = std::vector<std::string>;

// The form is declared last and so destroyed first, while the state and the fake system it was
// built on still exist.
struct ScanSequence : ::testing::Test {
    fakes::FakeSystem sys;
    ProgramState state;
    std::unique_ptr<MainForm> form;

    void SetUp() override {

        // An ordinary process and the system folder give the scan something to look at without
        // giving it a finding.
        sys.AddProcess("C:\\WINDOWS\\EXPLORER.EXE");
        sys.Files.AddFolder("C:\\WINDOWS\\SYSTEM");
    }
    // Built at the first call and kept after that, so a test can prepare the system before the
    // form's constructor runs.
    MainForm& Form() {
        if (!form)
            form = std::make_unique<MainForm>(state, sys, sys);
        return *form;
    }
    // Leaves out what the scan logs on its way and returns the part from "Scan complete..." to the
    // end. If that line is not in the log, the result is empty.
    Lines Summary() {
        Lines lines = fakes::StyledLines(Form().LogView);
        auto start = std::find(lines.begin(), lines.end(), "<0>Scan complete...");
        return Lines(start, lines.end());
    }
};

TEST_F(ScanSequence, SaveReportIsHiddenFromThePressUntilTheLastStep) {
    MainForm& f = Form();
    // Shown beforehand, so that a hidden button during the scan can only be the scan's doing.
    f.SaveReportButton.Show();
    // Turns true at the first hook call that finds the button hidden and stays true from then on.
    bool hiddenDuringScan = false;
    sys.OnProcessMessages = [&] { hiddenDuringScan |= !f.SaveReportButton.Visible(); };
    sys.OnPlayWaveFile = [&] { hiddenDuringScan |= !f.SaveReportButton.Visible(); };
    // A finding is needed to make the alarm play, so that the second hook is called as well.
    sys.AddProcess("C:\\x\\tsadbot.exe");
    f.OnScanClicked();
    EXPECT_TRUE(hiddenDuringScan);
    EXPECT_TRUE(f.SaveReportButton.Visible());
}

TEST_F(ScanSequence, CleanSystemEndsWithTheNegativeVerdict) {
    MainForm& f = Form();
    // The form opens on the start page; the scan itself switches to the log page.
    EXPECT_EQ(f.WizardPages.ActivePageIndex(), PageStart);
    f.OnScanClicked();
    EXPECT_EQ(f.WizardPages.ActivePageIndex(), PageScanLog);
    EXPECT_EQ(state.SystemDir, "C:\\WINDOWS\\SYSTEM");
    EXPECT_EQ(state.WindowsDir, "C:\\WINDOWS");
    EXPECT_EQ(Summary(), (Lines{
                             "<0>Scan complete...",
                             "<0>",
                             "<2>Scan-Result:@10",
                             "<2>============@10",
                             "<1>No Radiate/Aureate,Conducent/Timesink,CometCursor and Cydoor ",
                             "<1>references found on your system. :)",
                         }));
    EXPECT_EQ(f.VerdictLabel.Caption(), "No Spyware references found.");
    EXPECT_EQ(f.VerdictLabel.GetFont().Colour, ui::clBlack);
    EXPECT_TRUE(f.VerdictLabel.Visible());
    EXPECT_FALSE(f.VerdictImage.Visible());
    // Continue and All done take turns: without a finding there is nothing to review, so All done
    // is the way on.
    EXPECT_FALSE(f.ScanContinueButton.Visible());
    EXPECT_TRUE(f.AllDoneButton.Visible());
    EXPECT_TRUE(f.SaveReportButton.Visible());
    EXPECT_FALSE(f.HoldOnLabel.Visible());
    EXPECT_EQ(f.StageCaption.Caption(), "Finished.");
    EXPECT_TRUE(sys.PlayedSounds.empty()) << "no sound without a finding";

    f.OnAllDoneClicked();
    EXPECT_EQ(f.WizardPages.ActivePageIndex(), PageFinal);
}

TEST_F(ScanSequence, OneFindingPlaysTheAlarmBeforeTheVerdictShows) {
    MainForm& f = Form();
    sys.AddProcess("C:\\x\\tsadbot.exe");
    // Starts as true, so the test also fails if the sound is never played.
    bool verdictShownDuringSound = true;
    sys.OnPlayWaveFile = [&] {
        verdictShownDuringSound = f.VerdictLabel.Visible() || f.ScanContinueButton.Visible();
    };
    f.OnScanClicked();
    EXPECT_EQ(sys.PlayedSounds, (Lines{"C:\\Program Files\\Quorvex\\alert.wave"}));
    EXPECT_FALSE(verdictShownDuringSound);
    // One finding is counted in the singular; two give "references".
    EXPECT_EQ(Summary().back(), "<3>1 Spyware reference found.@10");
    EXPECT_EQ(f.VerdictLabel.Caption(), "Spyware references found!");
    EXPECT_EQ(f.VerdictLabel.GetFont().Colour, ui::clRed);
    EXPECT_TRUE(f.VerdictImage.Visible());
    EXPECT_TRUE(f.ScanContinueButton.Visible());
    EXPECT_FALSE(f.AllDoneButton.Visible());
}

TEST_F(ScanSequence, SeveralFindingsWithoutTheAlarmSetting) {
    MainForm& f = Form();
    // Must come after Form(), because building the form loads the settings into state and would
    // overwrite the value.
    state.PlayAlarmSound = false;
    sys.AddProcess("C:\\x\\tsadbot.exe");
    sys.AddProcess("C:\\x\\comet.dll");
    f.OnScanClicked();
    EXPECT_TRUE(sys.PlayedSounds.empty());
    EXPECT_EQ(Summary().back(), "<3>2 Spyware references found.@10");
}

TEST_F(ScanSequence, EachScanStartsFromAnEmptyTable) {
    sys.AddProcess("C:\\x\\tsadbot.exe").Protected = true; // survives, so both scans find it
    sys.AddProcess("C:\\x\\comet.dll");                    // ended by the first scan
    state.PlayAlarmSound = false;
    MainForm& f = Form();
    f.OnScanClicked();
    ASSERT_EQ(state.FindingCount, 2);
    f.OnScanClicked();
    // The process that was ended is not found again, so the count drops from 2 to 1; findings do
    // not pile up from scan to scan.
    EXPECT_EQ(state.FindingCount, 1);
    // Findings counts from 1, so this is the second entry of the first scan. It has to be emptied,
    // not just left beyond the new count.
    EXPECT_EQ(state.Findings[2].Kind, KindEmpty);
    // Review before removal is on by default, so this opens the result list. Its single row shows
    // that nothing of the first scan is carried over.
    f.OnScanContinueClicked();
    ASSERT_EQ(f.ResultList.FindingList.Count(), 1);
    EXPECT_EQ(f.ResultList.FindingList.Item(0).SubItems.at(1), "C:\\x\\tsadbot.exe");
}

} // namespace
} // namespace quorvex
