#include "fakes/FakeSystem.h"
#include "window/main/Links.h"
#include "window/main/MainForm.h"
#include "window/main/Report.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

struct PageFlow : ::testing::Test {
    fakes::FakeSystem sys;
    ProgramState state;
    std::unique_ptr<TForm1> form;
    void SetUp() override {
        sys.AddProcess("C:\\WINDOWS\\EXPLORER.EXE");
        form = std::make_unique<TForm1>(state, sys, sys);
    }
    int Page() const { return form->PageControl1.ActivePageIndex(); }
    // The buttons shown on the page in view, by caption.
    std::vector<std::string> Buttons() {
        std::vector<std::string> shown;
        ui::TabSheet& page = form->PageControl1.Page(Page());
        for (ui::Control* c : page.Children())
            if (dynamic_cast<ui::SpeedButton*>(c) && c->Visible())
                shown.push_back(c->Caption());
        return shown;
    }
};

TEST_F(PageFlow, StartPageLeadsToSettingsAndInformationAndBack) {
    EXPECT_EQ(Page(), PageStart);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Configuration", "Scan my system"}));
    form->SpeedButton12.Click();
    EXPECT_EQ(Page(), PageSettings);
    form->SpeedButton5.Click();
    EXPECT_EQ(Page(), PageStart);
    form->Label24.Click();
    EXPECT_EQ(Page(), PageInfo);
    form->SpeedButton9.Click();
    EXPECT_EQ(Page(), PageStart);
}

TEST_F(PageFlow, OnceAScanHasBegunNoPageLeadsBackToTheStart) {
    form->SpeedButton1.Click();
    EXPECT_EQ(Page(), PageScanLog);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Save report", "All done"}));
    form->SpeedButton3.Click();
    EXPECT_EQ(Page(), PageFinal);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Close Quorvex"}));
    form->SpeedButton4.Click();
    EXPECT_FALSE(form->Visible());
}

TEST_F(PageFlow, FindingsLeadThroughTheResultListToTheFinalPage) {
    sys.Files.AddFile("C:\\Temp\\tsad.dll");
    sys.Files.AddFolder("C:\\Temp\\Comet");
    state.playalarmsnd = false;
    form->SpeedButton1.Click();
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Save report", "Continue"}));
    form->SpeedButton2.Click();
    EXPECT_EQ(Page(), PageResults);
    EXPECT_EQ(form->ResultList.PTListView1.Items().size(), 2u);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"", "Show report", "Continue"}));

    form->ResultList.SpeedButton11.Click(); // the legend beside the main window
    EXPECT_TRUE(form->Form3.Visible());
    form->ResultList.SpeedButton7.Click();
    EXPECT_EQ(Page(), PageScanLog);
    form->SpeedButton2.Click(); // builds the list afresh
    EXPECT_EQ(Page(), PageResults);

    form->ResultList.PTListView1.SetChecked(0, false); // the folder stays
    form->ResultList.SpeedButton6.Click();
    EXPECT_EQ(Page(), PageFinal);
    EXPECT_NE(sys.Files.Find("C:\\Temp\\Comet"), nullptr);
    EXPECT_EQ(sys.Files.Find("C:\\Temp\\tsad.dll"), nullptr);
}

TEST_F(PageFlow, LinksOpenTheMakerTheVendorAndTheTwoMailAddresses) {
    struct Case {
        ui::Control* link;
        const char* target;
    } cases[] = {
        {&form->Image1, links::MakerWebPage},    {&form->Label3, links::MakerWebPage},
        {&form->Label7, links::MakerWebPage},    {&form->Label13, links::MakerWebPage},
        {&form->Label18, links::MakerWebPage},   {&form->Label21, links::MakerWebPage},
        {&form->Image4, links::MakerWebPage},    {&form->Label22, links::MakerWebPage},
        {&form->Label28, links::VendorWebPage},  {&form->Label33, links::AuthorMail},
        {&form->Label32, links::DedicationMail},
    };
    for (const Case& c : cases) {
        sys.ShellOpened.clear();
        c.link->Click();
        EXPECT_EQ(sys.ShellOpened, (std::vector<std::string>{c.target})) << c.link->Name();
    }
}

TEST_F(PageFlow, ClosingDuringTheExaminationStopsItAndStillSavesTheSettings) {
    for (int i = 0; i < 5; ++i)
        sys.Files.AddFolder("C:\\F" + std::to_string(i));
    sys.Files.AddFile("C:\\F1\\comet.dll"); // the folder after the close: still examined
    sys.Files.AddFile("C:\\F4\\tsad.dll");  // never reached
    sys.OnProcessMessages = [&] {
        if (form->Visible())
            form->Close(); // the close box, pressed while the scan lets input through
    };
    form->Show();
    form->SpeedButton1Click();
    EXPECT_TRUE(state.StopRequested);
    EXPECT_EQ(state.FoundFileList, (std::vector<std::string>{"C:\\F1\\comet.dll"}));
    EXPECT_EQ(form->label2.Caption(), "Finished.") << "the summary is still written";
    EXPECT_NE(sys.RegistryData.Find(RegRoot::CurrentUser, SettingsKey)->FindValue("Version"),
              nullptr);
}

TEST(Report, EveryLogLineFollowedByCrLfAndSavingReplacesTheFile) {
    fakes::FakeSystem sys;
    ui::RichLog log(nullptr, "Flatmemo1");
    log.AddLine("Started scan");
    log.AddLine("");
    log.AddLine("\r\nResult:");
    const std::string expected = "Started scan\r\n\r\n\r\nResult:\r\n";
    EXPECT_EQ(ReportText(log), expected);

    sys.SaveDialogAnswer = "C:\\Reports\\scan";
    SaveReport(log, sys, sys);
    ASSERT_EQ(sys.DialogsShown.size(), 1u);
    EXPECT_EQ(sys.DialogsShown[0].Title, "Save Report");
    EXPECT_EQ(sys.DialogsShown[0].FileName, "Report");
    EXPECT_EQ(sys.DialogsShown[0].FilterName, "Textfiles");
    EXPECT_EQ(sys.DialogsShown[0].Pattern, "*.TXT");
    EXPECT_EQ(sys.WrittenFiles.at("C:\\Reports\\scan.txt"), expected);

    log.AddLine("more");
    SaveReport(log, sys, sys);
    EXPECT_EQ(sys.WrittenFiles.at("C:\\Reports\\scan.txt"), expected + "more\r\n");
    EXPECT_TRUE(sys.ApplicationErrors.empty());
}

TEST(Report, AFileThatCannotBeCreatedIsNamedInAMessage) {
    fakes::FakeSystem sys;
    ui::RichLog log(nullptr, "Flatmemo1");
    log.AddLine("x");
    sys.UnwritableFolders = {"C:\\Locked"};
    sys.SaveDialogAnswer = "C:\\Locked\\Report.txt";
    SaveReport(log, sys, sys);
    EXPECT_TRUE(sys.WrittenFiles.empty());
    EXPECT_EQ(sys.ApplicationErrors,
              (std::vector<std::string>{"Cannot create file C:\\Locked\\Report.txt"}));
    EXPECT_TRUE(sys.ErrorMessages.empty()) << "the standard error box, not the removal's";

    sys.SaveDialogAnswer.reset(); // cancelled: nothing happens
    SaveReport(log, sys, sys);
    EXPECT_EQ(sys.ApplicationErrors.size(), 1u);
}

TEST(Report, AFolderLinkOnTheWayIsNamedInTheErrorBoxAndNothingIsWritten) {
    fakes::FakeSystem sys;
    ui::RichLog log(nullptr, "Flatmemo1");
    log.AddLine("x");
    sys.Files.AddFolder("C:\\Users\\Public\\rdir", AttrReparsePoint);
    sys.SaveDialogAnswer = "C:\\Users\\Public\\rdir\\Report.txt";
    SaveReport(log, sys, sys);
    EXPECT_TRUE(sys.WrittenFiles.empty());
    ASSERT_EQ(sys.ApplicationErrors.size(), 1u);
    EXPECT_EQ(sys.ApplicationErrors[0].rfind("Nothing was written to "
                                             "C:\\Users\\Public\\rdir\\Report.txt: the folder "
                                             "C:\\Users\\Public\\rdir on its way is a link",
                                             0),
              0u)
        << sys.ApplicationErrors[0];
}

} // namespace
} // namespace quorvex
