#include "ReviewFixture.h"

#include "fakes/LogText.h"
#include "window/main/Pages.h"
#include "window/main/ReviewFlow.h"

namespace quorvex {
namespace {

using Texts = std::vector<std::string>;

// The scan log page as the summary of a scan with findings leaves it.
struct ContinueButtons : ReviewFixture {
    ui::TabSheet& logSheet = pages.Page(PageScanLog);
    ui::ShadowLabel label2{&logSheet, "label2"};
    ui::Label Label4{&logSheet, "Label4"};
    ui::Image Image2{&logSheet, "Image2"};
    ui::SpeedButton SpeedButton2{&logSheet, "SpeedButton2"};
    ui::SpeedButton SpeedButton3{&logSheet, "SpeedButton3"};
    ui::RichLog Flatmemo1{&logSheet, "Flatmemo1"};
    ui::Gauge gau1{&logSheet, "gau1"};
    ui::Label Label17{&logSheet, "Label17"};
    ui::SpeedButton SpeedButton8{&logSheet, "SpeedButton8"};
    ui::Label LabelBackup{&pages.Page(PageFinal), "LabelBackup"};
    ui::Label LabelRestore{&pages.Page(PageFinal), "LabelRestore"};
    ScanLogPageControls logPage{Flatmemo1, label2,       gau1,         Label17,     Label4,
                                Image2,    SpeedButton2, SpeedButton3, SpeedButton8};
    WindowReporter pageReporter{state, sys, logPage, {form4, mainWindow}};
    ReviewContext ctx{state, sys, pageReporter, pages, logPage, page, LabelBackup, LabelRestore};

    ContinueButtons() {
        pages.SetActivePageIndex(PageScanLog);
        label2.SetCaption("Finished.");
        SpeedButton3.Hide();
        Flatmemo1.SetSelSize(10);
        pageReporter.LogLine(StyleHit, "2 Spyware references found.");
        sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\tsad.dll");
        sys.RegistryData.SetString(RegRoot::LocalMachine, "Software\\Aureate", "Id", "1");
        Add(FamilyTimeSink, KindFile, "", "C:\\WINDOWS\\SYSTEM\\tsad.dll");
        Add(FamilyAureate, KindRegistry, "HKEY_LOCAL_MACHINE", "Software\\Aureate");
    }
    bool AllGone() {
        return !sys.Files.Find("C:\\WINDOWS\\SYSTEM\\tsad.dll") &&
               !sys.RegistryData.Find(RegRoot::LocalMachine, "Software\\Aureate");
    }
};

TEST_F(ContinueButtons, WithTheListShownTheResultListPageComesIntoView) {
    state.showlist = true;
    state.markallbydefault = false;
    ContinueFromScanLogPage(ctx);
    EXPECT_EQ(label2.Caption(), "Cleaning...");
    EXPECT_EQ(pages.ActivePageIndex(), PageResults);
    EXPECT_TRUE(resultSheet.Visible());
    ASSERT_EQ(page.PTListView1.Count(), 2);
    EXPECT_FALSE(page.PTListView1.Item(0).Checked);
    EXPECT_FALSE(AllGone());
    EXPECT_EQ(Flatmemo1.Lines().size(), 1u);
    EXPECT_FALSE(state.markallbydefault);
}

TEST_F(ContinueButtons, WithoutTheListEveryFindingGoesAndTheLogSaysSo) {
    state.showlist = false;
    state.markallbydefault = false;
    ContinueFromScanLogPage(ctx);

    EXPECT_TRUE(AllGone());
    EXPECT_TRUE(state.markallbydefault) << "for the rest of the run";
    EXPECT_EQ(sys.RegistryData.Find(RegRoot::CurrentUser, "Software\\Tarnwick"), nullptr)
        << "the stored setting is not touched";
    EXPECT_EQ(pages.ActivePageIndex(), PageScanLog);
    EXPECT_EQ(label2.Caption(), "Cleaning...");
    EXPECT_FALSE(Label4.Visible());
    EXPECT_FALSE(Image2.Visible());
    EXPECT_FALSE(SpeedButton2.Visible());
    EXPECT_TRUE(SpeedButton3.Visible());
    EXPECT_EQ(
        fakes::StyledLines(Flatmemo1),
        (Texts{
            "<3>2 Spyware references found.@10", "<2>", "<2>Result:", "<2>=======", "<2>",
            "<1>Your System has been cleaned from any",
            "<1>Aureate and Conducent\\TimeSink Spyware references.", "<0>",
            "<0>Removed items are saved in C:\\ProgramData\\Quorvex\\Backup\\2026-12-13 19.30.05",
            "<0>To put them back, run: quorvex.exe --restore "
            "\"C:\\ProgramData\\Quorvex\\Backup\\2026-12-13 19.30.05\""}));
    EXPECT_FALSE(form4.Visible());
}

TEST_F(ContinueButtons, ContinueOnTheListRemovesWhatStaysCheckedThenTheFinalPage) {
    state.showlist = true;
    ContinueFromScanLogPage(ctx);
    const int fileRow = page.PTListView1.Item(0).Caption == "F" ? 0 : 1;
    page.PTListView1.SetChecked(fileRow, false);

    ContinueFromResultListPage(ctx);

    EXPECT_EQ(pages.ActivePageIndex(), PageFinal);
    EXPECT_TRUE(sys.Files.Find("C:\\WINDOWS\\SYSTEM\\tsad.dll"));
    EXPECT_FALSE(sys.RegistryData.Find(RegRoot::LocalMachine, "Software\\Aureate"));
    EXPECT_TRUE(sys.ErrorMessages.empty());
}

TEST_F(ContinueButtons, WithoutTheListWhatSurvivedIsCountedAndNamedInRed) {
    state.showlist = false;
    sys.Files.Find("C:\\WINDOWS\\SYSTEM\\tsad.dll")->Locked = true;
    sys.RegistryData.Find(RegRoot::LocalMachine, "Software\\Aureate")->Undeletable = true;
    ContinueFromScanLogPage(ctx);

    const std::string backup = "C:\\ProgramData\\Quorvex\\Backup\\2026-12-13 19.30.05";
    EXPECT_EQ(fakes::StyledLines(Flatmemo1),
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
    state.showlist = true;
    ContinueFromScanLogPage(ctx);
    ContinueFromResultListPage(ctx);
    EXPECT_TRUE(LabelBackup.Visible());
    EXPECT_TRUE(LabelRestore.Visible());
    EXPECT_EQ(LabelBackup.Caption(),
              "Removed items are saved in C:\\ProgramData\\Quorvex\\Backup\\2026-12-13 19.30.05");

    for (int row = 0; row < page.PTListView1.Count(); ++row)
        page.PTListView1.SetChecked(row, false);
    ContinueFromResultListPage(ctx);
    EXPECT_FALSE(LabelBackup.Visible()) << "nothing was removed the second time";
    EXPECT_FALSE(LabelRestore.Visible()) << "nothing was removed the second time";
}

} // namespace
} // namespace quorvex
