#include "window/main/MainForm.h"

#include "engine/removal/CatalogueTrust.h"
#include "engine/scan/ScanSequence.h"
#include "window/controls/ScaleToScreen.h"
#include "window/main/DeleteBackupAsked.h"
#include "window/main/Links.h"
#include "window/main/Report.h"

namespace quorvex {

MainForm::MainForm(ProgramState& state, SystemServices& system, DesktopServices& desktop)
    : ui::Form("MainForm"), State(state), System(system), Desktop(desktop),
      BannerSheet(BannerPages.AddPage("BannerSheet")),
      StartSheet(WizardPages.AddPage("StartSheet")),
      ScanLogSheet(WizardPages.AddPage("ScanLogSheet")),
      FinalSheet(WizardPages.AddPage("FinalSheet")),
      InformationSheet(WizardPages.AddPage("InformationSheet")),
      ResultListSheet(WizardPages.AddPage("ResultListSheet")),
      SettingsSheet(WizardPages.AddPage("SettingsSheet")),
      BackupsSheet(WizardPages.AddPage("BackupsSheet")),
      BackupItemsSheet(WizardPages.AddPage("BackupItemsSheet")) {
    SetCaption("Tarnwick Quorvex v3.3");
    SetBounds(0, 0, 575, 250);
    LayOutBanner();
    LayOutStartPage();
    LayOutScanLogPage();
    LayOutFinalPage();
    LayOutInformationPage();
    LayOutSettingsPage();
    ConnectBackupsPages();
    ConnectKeys();
    OnCloseQuery = [this] { return OnCloseAsked(); };
    OnClose = [this] { SaveSettings(); };
    StartUp();
}

MainForm::~MainForm() {
    ForgetScanLists();
}

void MainForm::ConnectKeys() {
    struct Keys {
        ui::TabSheet& Page;
        ui::Control* Main;
        ui::Control* Escape;
    };
    for (const Keys& page : {
             Keys{StartSheet, &ScanButton, nullptr},
             Keys{ScanLogSheet, &ScanContinueButton, nullptr},
             Keys{FinalSheet, &CloseQuorvexButton, nullptr},
             Keys{InformationSheet, &InformationCloseButton, &InformationCloseButton},
             Keys{ResultListSheet, &ResultList.ResultsContinueButton, nullptr},
             Keys{SettingsSheet, &CheckAllByDefaultBox, &SettingsCloseButton},
             Keys{BackupsSheet, &Backups.BackupList, &Backups.BackupsCloseButton},
             Keys{BackupItemsSheet, &BackupItems.BackupItemList,
                  &BackupItems.BackupItemsCloseButton},
         }) {
        page.Page.MainControl = page.Main;
        page.Page.EscapeControl = page.Escape;
    }
}

void MainForm::StartUp() {
    ScaleToScreen(*this, Desktop.ScreenWidth());
    ForgetScanLists();
    WizardPages.SetActivePageIndex(PageStart);
    LoadSettings();
}

void MainForm::ForgetScanLists() {
    State.CacheFolderList.clear();
    State.FolderList.clear();
    State.FoundFileList.clear();
}

bool MainForm::OnCloseAsked() {
    // A running known-file examination sees this after its next folder.
    State.StopRequested = true;
    return true;
}

ScanContext MainForm::MakeScanContext(const ScanRules& rules) {
    return ScanContext{State, System, System, System, System, Reporter, rules};
}

CombinedCatalogue MainForm::HandedOutRules() {
    CombinedCatalogue rules;
    const RulesFolderReading folder = ReadRulesFolder(System);
    if (!folder.Unreachable.empty())
        Desktop.ShowErrorMessage(folder.Unreachable);
    for (const FoundCatalogue& catalogue : folder.Catalogues) {
        std::string said;
        for (const std::string& line : rules.AddFile(catalogue.Path, catalogue.File))
            said += (said.empty() ? "" : "\r\n") + line;
        if (!said.empty())
            Desktop.ShowErrorMessage(said);
    }
    return rules;
}

void MainForm::OnScanClicked() {
    // A catalogue not used is said first; the scan runs with the rest.
    const CombinedCatalogue catalogues = HandedOutRules();
    const ScanRules rules(catalogues);
    WizardPages.SetActivePageIndex(PageScanLog);
    SaveReportButton.Hide();
    Repaint();

    ScanContext ctx = MakeScanContext(rules);
    ScanSystem(ctx, {RegistryPart{}});
}

ReviewContext MainForm::MakeReviewContext() {
    return {State,
            System,
            Reporter,
            WizardPages,
            {LogView, StageCaption, ScanProgress, HoldOnLabel, VerdictLabel, VerdictImage,
             ScanContinueButton, AllDoneButton, SaveReportButton},
            ResultList,
            BackupNote,
            RestoreLink};
}

void MainForm::OnScanContinueClicked() {
    ReviewContext ctx = MakeReviewContext();
    ContinueFromScanLogPage(ctx);
}

void MainForm::OnResultsContinueClicked() {
    ReviewContext ctx = MakeReviewContext();
    ContinueFromResultListPage(ctx);
}

void MainForm::OnLegendClicked() {
    Legend.ShowBeside(*this);
}

void MainForm::OnAllDoneClicked() {
    WizardPages.SetActivePageIndex(PageFinal);
}

void MainForm::OnCloseQuorvexClicked() {
    Close();
}

void MainForm::OnClosePageClicked() {
    TakeSettingsFromPage(State, SettingsPage());
    WizardPages.SetActivePageIndex(PageStart);
}

void MainForm::OnShowReportClicked() {
    WizardPages.SetActivePageIndex(PageScanLog);
}

void MainForm::OnSaveReportClicked() {
    SaveReport(LogView, System, Desktop);
}

void MainForm::OnConfigurationClicked() {
    SettingsControls page = SettingsPage();
    ShowSettings(State, page);
    WizardPages.SetActivePageIndex(PageSettings);
}

void MainForm::OnMoreInformationClicked() {
    WizardPages.SetActivePageIndex(PageInfo);
}

void MainForm::OnWebLinkClicked(const ui::Control& sender) {
    Desktop.ShellOpen(&sender == &VendorWebLink ? links::VendorWebPage : links::MakerWebPage);
}

void MainForm::OnDedicationMailClicked() {
    Desktop.ShellOpen(links::DedicationMail);
}

void MainForm::OnAuthorMailClicked() {
    Desktop.ShellOpen(links::AuthorMail);
}

void MainForm::OnBrowseSoundClicked() {
    FileDialogOptions options{"Browse Wavefile..", "Wave (*.wav)", "*.wav", "", ""};
    if (auto path = Desktop.ChooseFileToOpen(options))
        AlarmSoundFileEdit.SetCaption(*path);
    SaveSettings();
}

void MainForm::OnDefaultSettingsClicked() {
    SetDefaultSettings();
    SaveSettings();
}

void MainForm::OnBackupsClicked() {
    ShowBackups();
    WizardPages.SetActivePageIndex(PageBackups);
}

void MainForm::ShowBackups() {
    Backups.Fill(ListBackups(System, System));
}

void MainForm::OnShowItemsClicked() {
    if (auto backup = Backups.Selected()) {
        BackupItems.Fill(*backup,
                         ReadManifest(System, backup->Folder).value_or(std::vector<BackupEntry>{}));
        WizardPages.SetActivePageIndex(PageBackupItems);
    }
}

void MainForm::OnPutBackClicked() {
    if (auto backup = Backups.Selected()) {
        PutBackContext ctx = MakePutBackContext();
        if (PutBack(ctx, *backup))
            ShowBackups();
    }
}

// Only the checked items go back: with none checked there is nothing to ask.
void MainForm::OnPutBackItemsClicked() {
    const std::vector<std::string> checked = BackupItems.CheckedItems();
    if (checked.empty()) {
        Desktop.ShowInformation("No item is checked: check those to put back.");
        return;
    }
    PutBackContext ctx = MakePutBackContext();
    if (PutBack(ctx, BackupItems.Shown(), checked))
        ShowBackups();
}

void MainForm::OnDeleteBackupClicked() {
    if (auto backup = Backups.Selected(); backup && DeleteBackupAsked(System, Desktop, *backup))
        ShowBackups();
}

void MainForm::OnOpenFolderClicked() {
    if (auto backup = Backups.Selected())
        Desktop.ShellOpen(backup->Folder);
}

void MainForm::OnBackupsCloseClicked() {
    WizardPages.SetActivePageIndex(PageSettings);
}

void MainForm::OnBackupItemsCloseClicked() {
    WizardPages.SetActivePageIndex(PageBackups);
}

void MainForm::OnRestoreLinkClicked() {
    PutBackContext ctx = MakePutBackContext();
    if (PutBack(ctx, SummaryOf(System, State.LastRemoval.BackupFolder)))
        RestoreLink.Hide();
}

void MainForm::LoadSettings() {
    SettingsControls page = SettingsPage();
    quorvex::LoadSettings(State, System, Desktop, page);
}

void MainForm::SaveSettings() {
    quorvex::SaveSettings(State, System, Desktop, SettingsPage());
}

void MainForm::SetDefaultSettings() {
    SettingsControls page = SettingsPage();
    quorvex::SetDefaultSettings(State, System, page);
}

} // namespace quorvex
