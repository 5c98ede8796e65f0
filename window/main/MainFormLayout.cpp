// Positions, sizes, fonts and texts of the main window's controls, in pixels
// at 100 %.
#include "window/main/Links.h"
#include "window/main/MainForm.h"

namespace quorvex {

namespace {

ui::Font Bold(int size = 8) {
    ui::Font f;
    f.Size = size;
    f.Bold = true;
    return f;
}

// Blue underlined text with the hand cursor, which Tab stops at.
void UnderlinedLink(ui::Label& label, std::function<void()> onClick) {
    label.TabStop = true;
    ui::Font font;
    font.Underline = true;
    font.Colour = ui::clBlue;
    label.SetFont(font);
    label.HandCursor = true;
    label.OnClick = std::move(onClick);
}

void Place(ui::Control& c, int left, int top, int width, int height, std::string caption = {}) {
    c.SetBounds(left, top, width, height);
    if (!caption.empty())
        c.SetCaption(std::move(caption));
}

// The bottom row of every page: buttons 18 pixels high, top edge at 216.
constexpr int ButtonTop = 216;
constexpr int ButtonHeight = 18;

} // namespace

void MainForm::WebLink(ui::Control& link) {
    if (auto* label = dynamic_cast<ui::Label*>(&link))
        label->TabStop = true; // the pictures repeat a link beside them
    link.OnClick = [this, &link] { OnWebLinkClicked(link); };
}

void MainForm::LayOutBanner() {
    Place(BannerPages, 0, 0, 113, 250);
    Place(BannerSheet, 0, 0, 113, 250);
    Place(BannerImage, 9, 8, 95, 213);
    BannerImage.Source = ui::Picture::Banner;
    WebLink(BannerImage);
    Place(BannerWebLink, 4, 228, 105, 13, links::MakerWebPageText);
    UnderlinedLink(BannerWebLink, [this, &c = BannerWebLink] { OnWebLinkClicked(c); });
}

void MainForm::LayOutStartPage() {
    Place(WizardPages, 113, 0, 462, 250);
    for (int i = 0; i < WizardPages.PageCount(); ++i)
        Place(WizardPages.Page(i), 0, 0, 462, 250);

    Place(TitleLabel, 8, 2, 150, 40, "Quorvex");
    TitleLabel.SetFont(Bold(24)); // 32 pixels
    TitleLabel.ShadowColor = ui::clGray;
    TitleLabel.ShadowOffset = 2;
    Place(VersionLabel, 160, 24, 30, 13, "v3.3");
    Place(AuthorLink, 196, 24, 180, 13, "-written by Tarnwick  7/2000-");
    WebLink(AuthorLink);
    Place(IconImage, 421, 4, 33, 33);
    IconImage.Source = ui::Picture::Icon;
    Place(TitleRule, 8, 44, 446, 2);

    Place(IntroText, 8, 52, 446, 66,
          "This small tool scans for the presence of the most common advertising spyware, and "
          "safely\r\nremoves it from your system.\r\nCurrently, Quorvex detects the following "
          "advertising parasites:\r\n\r\nFor the latest version of Quorvex, please visit our web "
          "page at");
    Place(MoreInformationText, 148, 64, 200, 13, "Click         for some more information.");
    Place(MoreInformationLink, 173, 64, 22, 13, "here");
    UnderlinedLink(MoreInformationLink, [this] { OnMoreInformationClicked(); });
    Place(FamiliesText, 8, 88, 290, 13, "Radiate/Aureate, Conducent/TimeSink,Comet Cursor");
    FamiliesText.SetFont(Bold());
    Place(AndText, 300, 88, 20, 13, "and");
    Place(CydoorText, 322, 88, 50, 13, "Cydoor.");
    CydoorText.SetFont(Bold());
    Place(IntroWebLink, 312, 100, 130, 13, links::MakerWebPageText);
    UnderlinedLink(IntroWebLink, [this, &c = IntroWebLink] { OnWebLinkClicked(c); });

    Place(ImportantHeading, 8, 126, 60, 13, "Important:");
    ImportantHeading.SetFont(Bold());
    Place(CloseApplicationsText, 8, 140, 446, 28,
          "Please close all running applications before you run a scan, so that Quorvex safely "
          "\r\ncan unload and remove modules that might be in use by the spyware "
          "host-application.");
    Place(SpacerLabel, 8, 196, 20, 13, " ");
    SpacerLabel.SetFontColor(ui::clWhite);
    Place(StartWebLink, 330, 196, 124, 13, links::MakerWebPageText);
    UnderlinedLink(StartWebLink, [this, &c = StartWebLink] { OnWebLinkClicked(c); });

    Place(StartButtonsRule, 8, 210, 446, 2);
    Place(ConfigurationButton, 238, ButtonTop, 105, ButtonHeight, "Configuration");
    ConfigurationButton.Image = ui::Glyph::Configure;
    ConfigurationButton.OnClick = [this] { OnConfigurationClicked(); };
    Place(ScanButton, 349, ButtonTop, 105, ButtonHeight, "Scan my system");
    ScanButton.Image = ui::Glyph::Scan;
    ScanButton.OnClick = [this] { OnScanClicked(); };
}

void MainForm::LayOutScanLogPage() {
    Place(StageCaption, 10, 6, 180, 16);
    StageCaption.SetFont(Bold());
    Place(ScanProgress, 200, 8, 254, 12);
    Place(ScanProgressShade, 200, 20, 254, 4);
    Place(LogFrame, 12, 33, 438, 176);
    Place(LogView, 13, 34, 436, 172);

    Place(VerdictImage, 10, 214, 20, 20);
    VerdictImage.Source = ui::Picture::Warning;
    Place(VerdictLabel, 34, 218, 170, 13);
    VerdictLabel.SetFont(Bold());
    VerdictLabel.SetFontColor(ui::clRed);
    Place(HoldOnLabel, 34, 218, 170, 13, "Please hold on...");
    HoldOnLabel.SetFont(Bold());
    HoldOnLabel.SetFontColor(ui::clGray);
    Place(SaveReportButton, 216, ButtonTop, 100, ButtonHeight, "Save report");
    SaveReportButton.Image = ui::Glyph::Save;
    SaveReportButton.Hint = "Save the log file to disk";
    SaveReportButton.OnClick = [this] { OnSaveReportClicked(); };
    Place(ScanContinueButton, 349, ButtonTop, 105, ButtonHeight, "Continue");
    ScanContinueButton.Image = ui::Glyph::Next;
    ScanContinueButton.ImageRight = true;
    ScanContinueButton.OnClick = [this] { OnScanContinueClicked(); };
    ResultList.ResultsContinueButton.OnClick = [this] { OnResultsContinueClicked(); };
    ResultList.ShowReportButton.OnClick = [this] { OnShowReportClicked(); };
    ResultList.LegendButton.OnClick = [this] { OnLegendClicked(); };
    Place(AllDoneButton, 349, ButtonTop, 105, ButtonHeight, "All done");
    AllDoneButton.Image = ui::Glyph::Done;
    AllDoneButton.OnClick = [this] { OnAllDoneClicked(); };

    for (ui::Control* c :
         {static_cast<ui::Control*>(&VerdictImage), static_cast<ui::Control*>(&VerdictLabel),
          static_cast<ui::Control*>(&HoldOnLabel), static_cast<ui::Control*>(&SaveReportButton),
          static_cast<ui::Control*>(&ScanContinueButton),
          static_cast<ui::Control*>(&AllDoneButton)})
        c->Hide();
}

void MainForm::LayOutFinalPage() {
    Place(FinalHeading, 10, 6, 200, 16, "Final Note:");
    FinalHeading.SetFont(Bold());
    Place(ThanksLabel, 10, 40, 440, 20, "Thanks to everybody who supports us!");
    ui::Font courier = Bold(12); // 16 pixels
    courier.Name = "Courier New";
    ThanksLabel.SetFont(courier);
    Place(BackupNote, 10, 57, 440, 12);
    BackupNote.Hide();
    Place(RestoreLink, 10, 69, 145, 13, "To put them back, click here");
    UnderlinedLink(RestoreLink, [this] { OnRestoreLinkClicked(); });
    RestoreLink.Hide();
    Place(GamesLink, 10, 80, 440, 13,
          "please visit Tarnwick HQ and check our wicked shareware games");
    GamesLink.SetFont(Bold());
    GamesLink.HandCursor = true;
    WebLink(GamesLink);
    Place(FinalImage, 166, 104, 129, 29);
    FinalImage.Source = ui::Picture::Final;
    FinalImage.HandCursor = true;
    FinalImage.Hint = "click here :c)";
    WebLink(FinalImage);
    Place(PolicyLink, 10, 146, 440, 13, "our policy is to develope clean shareware/freeware");
    PolicyLink.HandCursor = true;
    WebLink(PolicyLink);
    Place(MailFrame, 8, 180, 446, 26);
    Place(AuthorMailLink, 14, 187, 200, 13, links::AuthorMailText);
    UnderlinedLink(AuthorMailLink, [this] { OnAuthorMailClicked(); });
    Place(DedicationLink, 250, 187, 198, 13, links::DedicationText);
    UnderlinedLink(DedicationLink, [this] { OnDedicationMailClicked(); });
    Place(CloseQuorvexButton, 341, ButtonTop, 113, ButtonHeight, "Close Quorvex");
    CloseQuorvexButton.Image = ui::Glyph::Done; // shares the picture of "All done"
    CloseQuorvexButton.OnClick = [this] { OnCloseQuorvexClicked(); };
}

void MainForm::LayOutInformationPage() {
    Place(ExtractHeading, 10, 8, 300, 13, "Extract from the official Radiate-webpage:");
    ExtractHeading.SetFont(Bold());
    Place(ExtractFrame, 8, 26, 446, 100);
    Place(ExtractText, 16, 32, 432, 88,
          "Our ad-serving technology lets software authors give their programs away for free:\r\n"
          "small banner ads appear inside the application while it runs. To show every user\r\n"
          "the ads that suit them best, our client software learns about the user's interests\r\n"
          "and habits and reports them to our servers, where they are matched with the\r\n"
          "campaigns of our advertisers. Authors earn money for every ad shown, and users\r\n"
          "pay nothing for the software they enjoy.");
    Place(VendorPageText, 10, 136, 140, 13, "For more, check this page :");
    Place(VendorWebLink, 150, 136, 200, 13, links::VendorWebPageText);
    UnderlinedLink(VendorWebLink, [this, &c = VendorWebLink] { OnWebLinkClicked(c); });
    Place(OwnMindLabel, 10, 160, 200, 13, "make up your own mind...");
    OwnMindLabel.SetFont(Bold());
    Place(InformationCloseButton, 349, ButtonTop, 105, ButtonHeight, "Close ");
    InformationCloseButton.Image = ui::Glyph::Back; // shares the picture of "Show report"
    InformationCloseButton.OnClick = [this] { OnClosePageClicked(); };
}

void MainForm::LayOutSettingsPage() {
    Place(SettingsHeading, 10, 6, 250, 16, "Quorvex user settings:");
    SettingsHeading.SetFont(Bold());
    Place(CheckAllByDefaultBox, 12, 32, 169, 16, "Mark all references by default");
    Place(ReviewBeforeRemovalBox, 12, 48, 337, 16,
          "Show list of all references found and let you decide what to remove");
    Place(PlayAlarmSoundBox, 12, 64, 201, 16, "Play sound if spyware is detected");
    Place(AlarmSoundFileEdit, 12, 88, 289, 21);
    Place(BrowseSoundButton, 304, 88, 17, 21, "...");
    Place(DefaultSettingsButton, 326, 88, 83, 21, "Default settings");
    BrowseSoundButton.OnClick = [this] { OnBrowseSoundClicked(); };
    DefaultSettingsButton.OnClick = [this] { OnDefaultSettingsClicked(); };
    Place(SettingsRule, 8, 120, 446, 2);
    Place(ImportantInfoHeading, 12, 128, 120, 13, "Important Info:");
    ImportantInfoHeading.SetFont(Bold());
    Place(ImportantInfoText, 12, 144, 440, 40,
          "By default, any detected files and references are marked for deletion.But as some "
          "\r\nAd-sponsored programs stop working without the spyware installed (i.e. "
          "Go!zilla),you can \r\nleave desired files\\entries on your system by unchecking them "
          "in the result-list.");
    Place(SettingsCloseButton, 349, ButtonTop, 105, ButtonHeight, "Close ");
    SettingsCloseButton.Image = ui::Glyph::Back; // shares the picture of "Show report"
    SettingsCloseButton.OnClick = [this] { OnClosePageClicked(); };
    // Beside "Close ".
    Place(BackupsButton, 260, 214, 83, 22, "Backups...");
    BackupsButton.OnClick = [this] { OnBackupsClicked(); };
}

void MainForm::ConnectBackupsPages() {
    Backups.BackupList.OnDblClick = [this] { OnShowItemsClicked(); };
    Backups.ShowItemsButton.OnClick = [this] { OnShowItemsClicked(); };
    Backups.PutBackButton.OnClick = [this] { OnPutBackClicked(); };
    Backups.OpenFolderButton.OnClick = [this] { OnOpenFolderClicked(); };
    Backups.DeleteBackupButton.OnClick = [this] { OnDeleteBackupClicked(); };
    Backups.BackupsCloseButton.OnClick = [this] { OnBackupsCloseClicked(); };
    BackupItems.PutBackItemsButton.OnClick = [this] { OnPutBackItemsClicked(); };
    BackupItems.BackupItemsCloseButton.OnClick = [this] { OnBackupItemsCloseClicked(); };
}

} // namespace quorvex
