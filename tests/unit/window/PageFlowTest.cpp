/*
 * Drives the main form through its pages by clicking its controls, with a fake system in place of
 * files, registry, dialogs and shell. A scan runs to its end within the click that starts it, so
 * each test can look at the page, the buttons and the fake's records straight afterwards. What the
 * fake holds before the scan decides the path: without findings the log leads to the final page,
 * with findings it leads there through the result list. The report tests need no form and save a
 * log directly.
 */
#include "fakes/FakeSystem.h"
#include "window/main/Links.h"
#include "window/main/MainForm.h"
#include "window/main/Report.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

// The form is built but not shown. Pages can be changed all the same, and only a test that depends
// on visibility calls Show itself.
struct PageFlow : ::testing::Test {
    fakes::FakeSystem sys;
    ProgramState state;
    std::unique_ptr<MainForm> form;
    void SetUp() override {
        sys.AddProcess("C:\\WINDOWS\\EXPLORER.EXE");
        form = std::make_unique<MainForm>(state, sys, sys);
    }
    int Page() const { return form->WizardPages.ActivePageIndex(); }
    // The buttons shown on the page in view, by caption.
    std::vector<std::string> Buttons() {
        // Only direct children of the page that are visible speed buttons count, in child order.
        // Links and hidden buttons are left out, so a button shown at the wrong time makes the
        // lists differ.
        std::vector<std::string> shown;
        ui::TabSheet& page = form->WizardPages.Page(Page());
        for (ui::Control* c : page.Children())
            if (dynamic_cast<ui::SpeedButton*>(c) && c->Visible())
                shown.push_back(c->Caption());
        return shown;
    }
};

TEST_F(PageFlow, StartPageLeadsToSettingsAndInformationAndBack) {
    EXPECT_EQ(Page(), PageStart);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Configuration", "Scan my system"}));
    form->ConfigurationButton.Click();
    EXPECT_EQ(Page(), PageSettings);
    form->SettingsCloseButton.Click();
    EXPECT_EQ(Page(), PageStart);
    form->MoreInformationLink.Click();
    EXPECT_EQ(Page(), PageInfo);
    form->InformationCloseButton.Click();
    EXPECT_EQ(Page(), PageStart);
}

// The start page's words are the product's own: no rename of the code may
// reach them.
TEST_F(PageFlow, StartPageSaysWhatTheToolDoes) {
    const std::string opening =
        "This small tool scans for the presence of the most common advertising spyware, and "
        "safely\r\nremoves it from your system.";
    EXPECT_EQ(form->IntroText.Caption().substr(0, opening.size()), opening);
    EXPECT_EQ(form->FamiliesText.Caption(), "Radiate/Aureate, Conducent/TimeSink,Comet Cursor");
}

TEST_F(PageFlow, OnceAScanHasBegunNoPageLeadsBackToTheStart) {
    // Nothing on the fake system matches a rule, so the log page offers "All done" and not
    // "Continue".
    form->ScanButton.Click();
    EXPECT_EQ(Page(), PageScanLog);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Save report", "All done"}));
    form->AllDoneButton.Click();
    EXPECT_EQ(Page(), PageFinal);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Close Quorvex"}));
    form->CloseQuorvexButton.Click();
    EXPECT_FALSE(form->Visible());
}

TEST_F(PageFlow, FindingsLeadThroughTheResultListToTheFinalPage) {
    // One file and one folder give the two rows expected in the result list. They must exist
    // before the scan is started.
    sys.Files.AddFile("C:\\Temp\\tsad.dll");
    sys.Files.AddFolder("C:\\Temp\\Comet");
    state.PlayAlarmSound = false;
    form->ScanButton.Click();
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Save report", "Continue"}));
    form->ScanContinueButton.Click();
    EXPECT_EQ(Page(), PageResults);
    EXPECT_EQ(form->ResultList.FindingList.Items().size(), 2u);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"", "Show report", "Continue"}));

    form->ResultList.LegendButton.Click(); // the legend beside the main window
    EXPECT_TRUE(form->Legend.Visible());
    // The report is the log page again, and its continue button is still there to lead back to the
    // results.
    form->ResultList.ShowReportButton.Click();
    EXPECT_EQ(Page(), PageScanLog);
    form->ScanContinueButton.Click(); // builds the list afresh
    EXPECT_EQ(Page(), PageResults);

    // Row 0 is the Comet folder. Unchecked, it must survive the removal, while the row left
    // checked, tsad.dll, is deleted.
    form->ResultList.FindingList.SetChecked(0, false); // the folder stays
    form->ResultList.ResultsContinueButton.Click();
    EXPECT_EQ(Page(), PageFinal);
    EXPECT_NE(sys.Files.Find("C:\\Temp\\Comet"), nullptr);
    EXPECT_EQ(sys.Files.Find("C:\\Temp\\tsad.dll"), nullptr);
}

TEST_F(PageFlow, LinksOpenTheMakerTheVendorAndTheTwoMailAddresses) {
    // Each control is paired with the one target it must open. Pointers to the base class let
    // images and links share the table.
    struct Case {
        ui::Control* link;
        const char* target;
    } cases[] = {
        {&form->BannerImage, links::MakerWebPage},      {&form->BannerWebLink, links::MakerWebPage},
        {&form->AuthorLink, links::MakerWebPage},       {&form->IntroWebLink, links::MakerWebPage},
        {&form->StartWebLink, links::MakerWebPage},     {&form->GamesLink, links::MakerWebPage},
        {&form->FinalImage, links::MakerWebPage},       {&form->PolicyLink, links::MakerWebPage},
        {&form->VendorWebLink, links::VendorWebPage},   {&form->AuthorMailLink, links::AuthorMail},
        {&form->DedicationLink, links::DedicationMail},
    };
    for (const Case& c : cases) {
        // Emptied for every case, so that the comparison proves this click opened exactly one
        // target and no earlier one is counted.
        sys.ShellOpened.clear();
        c.link->Click();
        EXPECT_EQ(sys.ShellOpened, (std::vector<std::string>{c.target})) << c.link->Name();
    }
}

TEST_F(PageFlow, ClosingDuringTheExaminationStopsItAndStillSavesTheSettings) {
    // Five folders give the scan work to be interrupted in. The finding in F1 and the one in F4
    // lie on either side of the point where it stops.
    for (int i = 0; i < 5; ++i)
        sys.Files.AddFolder("C:\\F" + std::to_string(i));
    sys.Files.AddFile("C:\\F1\\comet.dll"); // the folder after the close: still examined
    sys.Files.AddFile("C:\\F4\\tsad.dll");  // never reached
    // The fake calls this whenever the scan lets waiting input through. The check for visibility
    // makes the close happen once, though the call may come again.
    sys.OnProcessMessages = [&] {
        if (form->Visible())
            form->Close(); // the close box, pressed while the scan lets input through
    };
    // Without this the form would never be visible, the callback would never close it and the scan
    // would run to its end.
    form->Show();
    // Returns only after the scan has wound down, so the stop request, the shortened result and
    // the summary can be checked right after it.
    form->OnScanClicked();
    EXPECT_TRUE(state.StopRequested);
    EXPECT_EQ(state.FoundFileList, (std::vector<std::string>{"C:\\F1\\comet.dll"}));
    EXPECT_EQ(form->StageCaption.Caption(), "Finished.") << "the summary is still written";
    // The settings are written on closing. A Version value under their key shows that the
    // interrupted scan did not prevent it.
    EXPECT_NE(sys.RegistryData.Find(RegRoot::CurrentUser, SettingsKey)->FindValue("Version"),
              nullptr);
}

TEST(Report, EveryLogLineFollowedByCrLfAndSavingReplacesTheFile) {
    fakes::FakeSystem sys;
    ui::RichLog log(nullptr, "LogView");
    log.AddLine("Started scan");
    log.AddLine("");
    // This line brings a line break of its own. With the end of the first line and the empty
    // second one, that makes three breaks between "Started scan" and "Result:".
    log.AddLine("\r\nResult:");
    const std::string expected = "Started scan\r\n\r\n\r\nResult:\r\n";
    EXPECT_EQ(ReportText(log), expected);

    // The answer has no extension, and the file is expected as scan.txt: saving adds it.
    sys.SaveDialogAnswer = "C:\\Reports\\scan";
    SaveReport(log, sys, sys);
    // Ends the test if no dialog was shown, since the lines below read the first entry.
    ASSERT_EQ(sys.DialogsShown.size(), 1u);
    EXPECT_EQ(sys.DialogsShown[0].Title, "Save Report");
    EXPECT_EQ(sys.DialogsShown[0].FileName, "Report");
    EXPECT_EQ(sys.DialogsShown[0].FilterName, "Textfiles");
    EXPECT_EQ(sys.DialogsShown[0].Pattern, "*.TXT");
    EXPECT_EQ(sys.WrittenFiles.at("C:\\Reports\\scan.txt"), expected);

    // The second save must hold the whole log once, old lines and new. Appending would repeat the
    // first three lines.
    log.AddLine("more");
    SaveReport(log, sys, sys);
    EXPECT_EQ(sys.WrittenFiles.at("C:\\Reports\\scan.txt"), expected + "more\r\n");
    EXPECT_TRUE(sys.ApplicationErrors.empty());
}

TEST(Report, AFileThatCannotBeCreatedIsNamedInAMessage) {
    fakes::FakeSystem sys;
    ui::RichLog log(nullptr, "LogView");
    log.AddLine("x");
    // Every write below this folder fails in the fake, which stands for a place where the user may
    // not create files.
    sys.UnwritableFolders = {"C:\\Locked"};
    sys.SaveDialogAnswer = "C:\\Locked\\Report.txt";
    SaveReport(log, sys, sys);
    EXPECT_TRUE(sys.WrittenFiles.empty());
    // The failure goes to the application's error list with the full path, so the user learns
    // which file was not saved.
    EXPECT_EQ(sys.ApplicationErrors,
              (std::vector<std::string>{"Cannot create file C:\\Locked\\Report.txt"}));
    EXPECT_TRUE(sys.ErrorMessages.empty()) << "the standard error box, not the removal's";

    sys.SaveDialogAnswer.reset(); // cancelled: nothing happens
    SaveReport(log, sys, sys);
    // The one error is still that of the first attempt: cancelling added none.
    EXPECT_EQ(sys.ApplicationErrors.size(), 1u);
}

TEST(Report, AFolderLinkOnTheWayIsNamedInTheErrorBoxAndNothingIsWritten) {
    fakes::FakeSystem sys;
    ui::RichLog log(nullptr, "LogView");
    log.AddLine("x");
    // The attribute makes the folder a link. The report's own name is ordinary, so the refusal has
    // to come from checking the folders on its path.
    sys.Files.AddFolder("C:\\Users\\Public\\rdir", AttrReparsePoint);
    sys.SaveDialogAnswer = "C:\\Users\\Public\\rdir\\Report.txt";
    SaveReport(log, sys, sys);
    EXPECT_TRUE(sys.WrittenFiles.empty());
    ASSERT_EQ(sys.ApplicationErrors.size(), 1u);
    // Only the beginning is compared: it must name both the file that was not written and the
    // folder that is the link. The full message is printed if the check fails.
    EXPECT_EQ(sys.ApplicationErrors[0].rfind("Nothing was written to "
                                             "C:\\Users\\Public\\rdir\\Report.txt: the folder "
                                             "C:\\Users\\Public\\rdir on its way is a link",
                                             0),
              0u)
        << sys.ApplicationErrors[0];
}

} // namespace
} // namespace quorvex
