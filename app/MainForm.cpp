#include "app/MainForm.h"

#include "app/Links.h"
#include "app/ScaleToScreen.h"
#include "app/Settings.h"
#include "scan/BootDrive.h"
#include "scan/ScanMemory.h"
#include "scan/ScanRegistry.h"

namespace quorvex {

TForm1::TForm1(ProgramState& state, SystemServices& system)
    : ui::Form("Form1"), State(state), System(system), TabSheet5(PageControl2.AddPage("TabSheet5")),
      TabSheet1(PageControl1.AddPage("TabSheet1")), TabSheet2(PageControl1.AddPage("TabSheet2")),
      TabSheet3(PageControl1.AddPage("TabSheet3")), TabSheet4(PageControl1.AddPage("TabSheet4")),
      TabSheet6(PageControl1.AddPage("TabSheet6")), TabSheet7(PageControl1.AddPage("TabSheet7")) {
    SetCaption("Tarnwick Quorvex v3.3");
    SetBounds(0, 0, 575, 250);
    LayOutBanner();
    LayOutStartPage();
    LayOutScanLogPage();
    LayOutFinalPage();
    OnCloseQuery = [this] { return FormCloseQuery(); };
    OnClose = [this] { FormClose(); };
    FormCreate();
}

TForm1::~TForm1() {
    FormDestroy();
}

void TForm1::FormCreate() {
    ScaleToScreen(*this, System.ScreenWidth());
    State.CacheFolderList.clear();
    State.FolderList.clear();
    State.FoundFileList.clear();
    PageControl1.SetActivePageIndex(PageStart);
    SetDefaultSettings(State, System);
}

bool TForm1::FormCloseQuery() {
    // A running known-file examination sees this after its next folder.
    State.StopRequested = true;
    return true;
}

void TForm1::FormClose() {}

void TForm1::FormDestroy() {
    State.CacheFolderList.clear();
    State.FolderList.clear();
    State.FoundFileList.clear();
}

ScanContext TForm1::MakeScanContext() {
    return ScanContext{State, System, {Flatmemo1, label2, gau1, Label17}};
}

SummaryControls TForm1::MakeSummaryControls() {
    return {Flatmemo1, label2, Label4, Image2, SpeedButton2, SpeedButton3, SpeedButton8};
}

void TForm1::SpeedButton1Click() {
    PageControl1.SetActivePageIndex(PageScanLog);
    SpeedButton8.Hide();
    Repaint();

    State.SystemDir = System.SystemDirectory();
    State.WindowsDir = System.WindowsDirectory();
    State.ResetSpywareTable();
    State.UserIdData.fill(0);
    State.UserIdSize = 0;

    ScanContext ctx = MakeScanContext();
    ScanMemory(ctx);
    ScanRegistry(ctx);
    ScanBootDrive(ctx);
    SummaryControls summary = MakeSummaryControls();
    WriteScanSummary(State, System, summary);
}

void TForm1::SpeedButton3Click() {
    PageControl1.SetActivePageIndex(PageFinal);
}

void TForm1::SpeedButton4Click() {
    Close();
}

void TForm1::Label1Click() {
    System.ShellOpen(links::MakerWebPage);
}

} // namespace quorvex
