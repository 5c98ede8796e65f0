#include "window/main/MainForm.h"

#include "engine/scan/ScanSequence.h"
#include "window/controls/ScaleToScreen.h"
#include "window/main/Links.h"
#include "window/main/Report.h"

namespace quorvex {

TForm1::TForm1(ProgramState& state, SystemServices& system, DesktopServices& desktop)
    : ui::Form("Form1"), State(state), System(system), Desktop(desktop),
      TabSheet5(PageControl2.AddPage("TabSheet5")), TabSheet1(PageControl1.AddPage("TabSheet1")),
      TabSheet2(PageControl1.AddPage("TabSheet2")), TabSheet3(PageControl1.AddPage("TabSheet3")),
      TabSheet4(PageControl1.AddPage("TabSheet4")), TabSheet6(PageControl1.AddPage("TabSheet6")),
      TabSheet7(PageControl1.AddPage("TabSheet7")), TabSheet8(PageControl1.AddPage("TabSheet8")),
      TabSheet9(PageControl1.AddPage("TabSheet9")) {
    SetCaption("Tarnwick Quorvex v3.3");
    SetBounds(0, 0, 575, 250);
    LayOutBanner();
    LayOutStartPage();
    LayOutScanLogPage();
    LayOutFinalPage();
    LayOutInformationPage();
    LayOutSettingsPage();
    ConnectBackupsPages();
    OnCloseQuery = [this] { return FormCloseQuery(); };
    OnClose = [this] { FormClose(); };
    FormCreate();
}

TForm1::~TForm1() {
    FormDestroy();
}

void TForm1::FormCreate() {
    ScaleToScreen(*this, Desktop.ScreenWidth());
    State.CacheFolderList.clear();
    State.FolderList.clear();
    State.FoundFileList.clear();
    PageControl1.SetActivePageIndex(PageStart);
    LoadSettings();
}

bool TForm1::FormCloseQuery() {
    // A running known-file examination sees this after its next folder.
    State.StopRequested = true;
    return true;
}

void TForm1::FormClose() {
    SaveSettings();
}

void TForm1::FormDestroy() {
    State.CacheFolderList.clear();
    State.FolderList.clear();
    State.FoundFileList.clear();
}

ScanContext TForm1::MakeScanContext() {
    return ScanContext{State, System, System, System, System, Reporter};
}

void TForm1::SpeedButton1Click() {
    PageControl1.SetActivePageIndex(PageScanLog);
    SpeedButton8.Hide();
    Repaint();

    ScanContext ctx = MakeScanContext();
    ScanSystem(ctx, {RegistryPart{}});
}

ReviewContext TForm1::MakeReviewContext() {
    return {State,
            System,
            Reporter,
            PageControl1,
            {Flatmemo1, label2, gau1, Label17, Label4, Image2, SpeedButton2, SpeedButton3,
             SpeedButton8},
            ResultList,
            LabelBackup,
            LabelRestore};
}

void TForm1::SpeedButton2Click() {
    ReviewContext ctx = MakeReviewContext();
    ContinueFromScanLogPage(ctx);
}

void TForm1::SpeedButton6Click() {
    ReviewContext ctx = MakeReviewContext();
    ContinueFromResultListPage(ctx);
}

void TForm1::SpeedButton11Click() {
    Form3.ShowBeside(*this);
}

void TForm1::SpeedButton3Click() {
    PageControl1.SetActivePageIndex(PageFinal);
}

void TForm1::SpeedButton4Click() {
    Close();
}

void TForm1::SpeedButton5Click() {
    TakeSettingsFromPage(State, SettingsPage());
    PageControl1.SetActivePageIndex(PageStart);
}

void TForm1::SpeedButton7Click() {
    PageControl1.SetActivePageIndex(PageScanLog);
}

void TForm1::SpeedButton8Click() {
    SaveReport(Flatmemo1, System, Desktop);
}

void TForm1::SpeedButton12Click() {
    SettingsControls page = SettingsPage();
    ShowSettings(State, page);
    PageControl1.SetActivePageIndex(PageSettings);
}

void TForm1::Label24Click() {
    PageControl1.SetActivePageIndex(PageInfo);
}

void TForm1::Label1Click(const ui::Control& sender) {
    Desktop.ShellOpen(&sender == &Label28 ? links::VendorWebPage : links::MakerWebPage);
}

void TForm1::Label32Click() {
    Desktop.ShellOpen(links::DedicationMail);
}

void TForm1::Label33Click() {
    Desktop.ShellOpen(links::AuthorMail);
}

void TForm1::Button1Click() {
    FileDialogOptions options{"Browse Wavefile..", "Wave (*.wav)", "*.wav", "", ""};
    if (auto path = Desktop.ChooseFileToOpen(options))
        Edit1.SetCaption(*path);
    SaveSettings();
}

void TForm1::Button2Click() {
    SetDefaultSettings();
    SaveSettings();
}

void TForm1::Button6Click() {
    ShowBackups();
    PageControl1.SetActivePageIndex(PageBackups);
}

void TForm1::ShowBackups() {
    Backups.Fill(ListBackups(System));
}

void TForm1::Button3Click() {
    if (auto backup = Backups.Selected()) {
        BackupItems.Fill(*backup,
                         ReadManifest(System, backup->Folder).value_or(std::vector<BackupEntry>{}));
        PageControl1.SetActivePageIndex(PageBackupItems);
    }
}

void TForm1::Button4Click() {
    if (auto backup = Backups.Selected()) {
        PutBackContext ctx = MakePutBackContext();
        if (PutBack(ctx, *backup))
            ShowBackups();
    }
}

void TForm1::Button5Click() {
    if (auto backup = Backups.Selected())
        Desktop.ShellOpen(backup->Folder);
}

void TForm1::SpeedButton14Click() {
    PageControl1.SetActivePageIndex(PageSettings);
}

void TForm1::SpeedButton15Click() {
    PageControl1.SetActivePageIndex(PageBackups);
}

void TForm1::LabelRestoreClick() {
    PutBackContext ctx = MakePutBackContext();
    if (PutBack(ctx, SummaryOf(System, State.LastRemoval.BackupFolder)))
        LabelRestore.Hide();
}

void TForm1::LoadSettings() {
    SettingsControls page = SettingsPage();
    quorvex::LoadSettings(State, System, Desktop, page);
}

void TForm1::SaveSettings() {
    quorvex::SaveSettings(State, System, Desktop, SettingsPage());
}

void TForm1::SetDefaultSettings() {
    SettingsControls page = SettingsPage();
    quorvex::SetDefaultSettings(State, System, page);
}

} // namespace quorvex
