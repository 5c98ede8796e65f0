#pragma once
// The main window: a wizard of pages. A portable object; on Windows each
// control gets a native peer, in tests and headless runs none.
#include "engine/core/ProgramState.h"
#include "engine/core/SystemServices.h"
#include "engine/scan/ScanContext.h"
#include "window/controls/Bevel.h"
#include "window/controls/Button.h"
#include "window/controls/CheckBox.h"
#include "window/controls/DesktopServices.h"
#include "window/controls/Edit.h"
#include "window/controls/Form.h"
#include "window/controls/Gauge.h"
#include "window/controls/Image.h"
#include "window/controls/Label.h"
#include "window/controls/PageControl.h"
#include "window/controls/RichLog.h"
#include "window/controls/Shade.h"
#include "window/controls/SpeedButton.h"
#include "window/main/Pages.h"
#include "window/main/PutBack.h"
#include "window/main/ReviewFlow.h"
#include "window/main/Settings.h"
#include "window/main/WindowReporter.h"
#include "window/review/BackupItemsPage.h"
#include "window/review/BackupsPage.h"
#include "window/review/LegendForm.h"
#include "window/review/ProgressForm.h"
#include "window/review/ResultListPage.h"

#include <memory>
#include <vector>

namespace quorvex {

class MainForm : public ui::Form {
  public:
    MainForm(ProgramState& state, SystemServices& system, DesktopServices& desktop);
    ~MainForm() override;

    // What the window does when its controls are used.
    // Asked to close: a running scan stops, and the window closes.
    bool OnCloseAsked();
    void OnScanClicked();
    void OnScanContinueClicked();
    void OnResultsContinueClicked();
    void OnLegendClicked();
    void OnAllDoneClicked();
    void OnCloseQuorvexClicked();
    void OnClosePageClicked(); // the settings and the information page
    void OnShowReportClicked();
    void OnSaveReportClicked();
    void OnConfigurationClicked();
    void OnMoreInformationClicked(); // opens the information page
    void OnWebLinkClicked(const ui::Control& sender);
    void OnDedicationMailClicked();
    void OnAuthorMailClicked();
    void OnBrowseSoundClicked();
    void OnDefaultSettingsClicked();
    void OnBackupsClicked();
    void OnShowItemsClicked();
    void OnPutBackClicked();
    void OnPutBackItemsClicked();
    void OnDeleteBackupClicked();
    void OnOpenFolderClicked();
    void OnBackupsCloseClicked();
    void OnBackupItemsCloseClicked();
    void OnRestoreLinkClicked();
    void LoadSettings();
    void SaveSettings();
    void SetDefaultSettings();

    ScanContext MakeScanContext(const ScanRules& rules);
    // The built-in rules with the Rules folder's catalogues; each one not
    // used in an error box.
    CombinedCatalogue HandedOutRules();

    ProgramState& State;
    SystemServices& System;
    DesktopServices& Desktop;
    // The legend and the removal progress window, hidden until needed.
    LegendForm Legend{Desktop.ScreenWidth()};
    ProgressForm RemovalProgress;
    PutBackResultForm PutBackResult;

    // Banner strip.
    ui::PageControl BannerPages{this, "BannerPages"};
    ui::TabSheet& BannerSheet;
    ui::Image BannerImage{&BannerSheet, "BannerImage"};
    ui::Label BannerWebLink{&BannerSheet, "BannerWebLink"};

    ui::PageControl WizardPages{this, "WizardPages"};
    ui::TabSheet& StartSheet;
    ui::TabSheet& ScanLogSheet;
    ui::TabSheet& FinalSheet;
    ui::TabSheet& InformationSheet;
    ui::TabSheet& ResultListSheet;
    ui::TabSheet& SettingsSheet;
    ui::TabSheet& BackupsSheet;
    ui::TabSheet& BackupItemsSheet;

    // Start page.
    ui::ShadowLabel TitleLabel{&StartSheet, "TitleLabel"};
    ui::Label VersionLabel{&StartSheet, "VersionLabel"};
    ui::Label AuthorLink{&StartSheet, "AuthorLink"};
    ui::Image IconImage{&StartSheet, "IconImage"};
    ui::Bevel TitleRule{&StartSheet, "TitleRule"};
    ui::Label IntroText{&StartSheet, "IntroText"};
    ui::Label MoreInformationText{&StartSheet, "MoreInformationText"};
    ui::Label MoreInformationLink{&StartSheet, "MoreInformationLink"};
    ui::Label FamiliesText{&StartSheet, "FamiliesText"};
    ui::Label AndText{&StartSheet, "AndText"};
    ui::Label CydoorText{&StartSheet, "CydoorText"};
    ui::Label IntroWebLink{&StartSheet, "IntroWebLink"};
    ui::Label ImportantHeading{&StartSheet, "ImportantHeading"};
    ui::Label CloseApplicationsText{&StartSheet, "CloseApplicationsText"};
    ui::Label SpacerLabel{&StartSheet, "SpacerLabel"};
    ui::Label StartWebLink{&StartSheet, "StartWebLink"};
    ui::Bevel StartButtonsRule{&StartSheet, "StartButtonsRule"};
    ui::SpeedButton ConfigurationButton{&StartSheet, "ConfigurationButton"};
    ui::SpeedButton ScanButton{&StartSheet, "ScanButton"};

    // Scan log page.
    ui::ShadowLabel StageCaption{&ScanLogSheet, "StageCaption"};
    ui::Gauge ScanProgress{&ScanLogSheet, "ScanProgress"};
    ui::Shade ScanProgressShade{&ScanLogSheet, "ScanProgressShade"};
    ui::Bevel LogFrame{&ScanLogSheet, "LogFrame"};
    ui::RichLog LogView{&ScanLogSheet, "LogView"};
    ui::Image VerdictImage{&ScanLogSheet, "VerdictImage"};
    ui::Label VerdictLabel{&ScanLogSheet, "VerdictLabel"};
    ui::Label HoldOnLabel{&ScanLogSheet, "HoldOnLabel"};
    ui::SpeedButton SaveReportButton{&ScanLogSheet, "SaveReportButton"};
    ui::SpeedButton ScanContinueButton{&ScanLogSheet, "ScanContinueButton"};
    ui::SpeedButton AllDoneButton{&ScanLogSheet, "AllDoneButton"};

    // Final page.
    ui::ShadowLabel FinalHeading{&FinalSheet, "FinalHeading"};
    ui::Label ThanksLabel{&FinalSheet, "ThanksLabel"};
    ui::Label GamesLink{&FinalSheet, "GamesLink"};
    ui::Image FinalImage{&FinalSheet, "FinalImage"};
    ui::Label PolicyLink{&FinalSheet, "PolicyLink"};
    // Where the last removal keeps what it took away; hidden until then.
    ui::Label BackupNote{&FinalSheet, "BackupNote"};
    ui::Label RestoreLink{&FinalSheet, "RestoreLink"};
    ui::Bevel MailFrame{&FinalSheet, "MailFrame"};
    ui::Label AuthorMailLink{&FinalSheet, "AuthorMailLink"};
    ui::Label DedicationLink{&FinalSheet, "DedicationLink"};
    ui::SpeedButton CloseQuorvexButton{&FinalSheet, "CloseQuorvexButton"};

    // Information page.
    ui::Label ExtractHeading{&InformationSheet, "ExtractHeading"};
    ui::Bevel ExtractFrame{&InformationSheet, "ExtractFrame"};
    ui::Label ExtractText{&InformationSheet, "ExtractText"};
    ui::Label VendorPageText{&InformationSheet, "VendorPageText"};
    ui::Label VendorWebLink{&InformationSheet, "VendorWebLink"};
    ui::Label OwnMindLabel{&InformationSheet, "OwnMindLabel"};
    ui::SpeedButton InformationCloseButton{&InformationSheet, "InformationCloseButton"};

    // Settings page.
    ui::ShadowLabel SettingsHeading{&SettingsSheet, "SettingsHeading"};
    ui::CheckBox CheckAllByDefaultBox{&SettingsSheet, "CheckAllByDefaultBox"};
    ui::CheckBox ReviewBeforeRemovalBox{&SettingsSheet, "ReviewBeforeRemovalBox"};
    ui::CheckBox PlayAlarmSoundBox{&SettingsSheet, "PlayAlarmSoundBox"};
    ui::Edit AlarmSoundFileEdit{&SettingsSheet, "AlarmSoundFileEdit"};
    ui::Button BrowseSoundButton{&SettingsSheet, "BrowseSoundButton"};
    ui::Button DefaultSettingsButton{&SettingsSheet, "DefaultSettingsButton"};
    ui::Bevel SettingsRule{&SettingsSheet, "SettingsRule"};
    ui::Label ImportantInfoHeading{&SettingsSheet, "ImportantInfoHeading"};
    ui::Label ImportantInfoText{&SettingsSheet, "ImportantInfoText"};
    ui::SpeedButton SettingsCloseButton{&SettingsSheet, "SettingsCloseButton"};
    ui::Button BackupsButton{&SettingsSheet, "BackupsButton"};

    // The result list, the backups and what one backup holds.
    ResultListPage ResultList{ResultListSheet, State};
    BackupsPage Backups{BackupsSheet};
    BackupItemsPage BackupItems{BackupItemsSheet};

    // Where the scan and the removal tell what they do.
    WindowReporter Reporter{State,
                            Desktop,
                            {LogView, StageCaption, ScanProgress, HoldOnLabel, VerdictLabel,
                             VerdictImage, ScanContinueButton, AllDoneButton, SaveReportButton},
                            {RemovalProgress, *this}};

  private:
    // Scaled to the screen, on the start page, with the stored settings.
    void StartUp();
    // The folders and files the last scan listed, dropped.
    void ForgetScanLists();
    void WebLink(ui::Control& link);
    void LayOutBanner();
    void LayOutStartPage();
    void LayOutScanLogPage();
    void LayOutFinalPage();
    void LayOutInformationPage();
    void LayOutSettingsPage();
    void ConnectBackupsPages();
    // The control each page gives the focus to, and what Escape presses there.
    void ConnectKeys();
    void ShowBackups();
    PutBackContext MakePutBackContext() {
        return {System, Desktop, {RemovalProgress, *this}, PutBackResult, *this};
    }
    ReviewContext MakeReviewContext();
    SettingsControls SettingsPage() {
        return {CheckAllByDefaultBox, ReviewBeforeRemovalBox, PlayAlarmSoundBox,
                AlarmSoundFileEdit};
    }
};

} // namespace quorvex
