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
#include "window/review/BackupsPage.h"
#include "window/review/LegendForm.h"
#include "window/review/ProgressForm.h"
#include "window/review/ResultListPage.h"

#include <memory>
#include <vector>

namespace quorvex {

class TForm1 : public ui::Form {
  public:
    TForm1(ProgramState& state, SystemServices& system, DesktopServices& desktop);
    ~TForm1() override;

    // Event handlers.
    void FormCreate();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    void SpeedButton1Click();                    // "Scan my system"
    void SpeedButton2Click();                    // "Continue" on the scan log page
    void SpeedButton6Click();                    // "Continue" on the result list page
    void SpeedButton11Click();                   // the legend
    void SpeedButton3Click();                    // "All done"
    void SpeedButton4Click();                    // "Close Quorvex"
    void SpeedButton5Click();                    // "Close " on the settings and information pages
    void SpeedButton7Click();                    // "Show report"
    void SpeedButton8Click();                    // "Save report"
    void SpeedButton12Click();                   // "Configuration"
    void Label24Click();                         // "here": the information page
    void Label1Click(const ui::Control& sender); // web links
    void Label32Click();                         // mail to the second address
    void Label33Click();                         // mail to the author
    void Button1Click();                         // "..."
    void Button2Click();                         // "Default settings"
    void Button6Click();                         // "Backups..." on the settings page
    void Button3Click();                         // "Show items" on the backups page
    void Button4Click();                         // "Put back..."
    void Button5Click();                         // "Open folder"
    void SpeedButton14Click();                   // "Close " on the backups page
    void SpeedButton15Click();                   // "Close " on the backup's items
    void LabelRestoreClick();                    // the final page's link
    void LoadSettings();
    void SaveSettings();
    void SetDefaultSettings();

    ScanContext MakeScanContext();

    ProgramState& State;
    SystemServices& System;
    DesktopServices& Desktop;
    // The legend and the removal progress window, hidden until needed.
    TForm3 Form3{Desktop.ScreenWidth()};
    TForm4 Form4;

    // Banner strip.
    ui::PageControl PageControl2{this, "PageControl2"};
    ui::TabSheet& TabSheet5;
    ui::Image Image1{&TabSheet5, "Image1"};
    ui::Label Label3{&TabSheet5, "Label3"};

    ui::PageControl PageControl1{this, "PageControl1"};
    ui::TabSheet& TabSheet1; // start
    ui::TabSheet& TabSheet2; // scan log
    ui::TabSheet& TabSheet3; // final
    ui::TabSheet& TabSheet4; // information
    ui::TabSheet& TabSheet6; // result list
    ui::TabSheet& TabSheet7; // settings
    ui::TabSheet& TabSheet8; // backups
    ui::TabSheet& TabSheet9; // what one backup holds

    // Start page.
    ui::ShadowLabel Label5{&TabSheet1, "Label5"};
    ui::Label Label6{&TabSheet1, "Label6"};
    ui::Label Label7{&TabSheet1, "Label7"};
    ui::Image Image3{&TabSheet1, "Image3"};
    ui::Bevel Bevel1{&TabSheet1, "Bevel1"};
    ui::Label Label8{&TabSheet1, "Label8"};
    ui::Label Label9{&TabSheet1, "Label9"};
    ui::Label Label24{&TabSheet1, "Label24"};
    ui::Label Label10{&TabSheet1, "Label10"};
    ui::Label Label11{&TabSheet1, "Label11"};
    ui::Label Label12{&TabSheet1, "Label12"};
    ui::Label Label13{&TabSheet1, "Label13"};
    ui::Label Label14{&TabSheet1, "Label14"};
    ui::Label Label15{&TabSheet1, "Label15"};
    ui::Label Label16{&TabSheet1, "Label16"};
    ui::Label Label18{&TabSheet1, "Label18"};
    ui::Bevel Bevel2{&TabSheet1, "Bevel2"};
    ui::SpeedButton SpeedButton12{&TabSheet1, "SpeedButton12"};
    ui::SpeedButton SpeedButton1{&TabSheet1, "SpeedButton1"};

    // Scan log page.
    ui::ShadowLabel label2{&TabSheet2, "label2"};
    ui::Gauge gau1{&TabSheet2, "gau1"};
    ui::Shade Shade1{&TabSheet2, "Shade1"};
    ui::Bevel Bevel3{&TabSheet2, "Bevel3"};
    ui::RichLog Flatmemo1{&TabSheet2, "Flatmemo1"};
    ui::Image Image2{&TabSheet2, "Image2"};
    ui::Label Label4{&TabSheet2, "Label4"};
    ui::Label Label17{&TabSheet2, "Label17"};
    ui::SpeedButton SpeedButton8{&TabSheet2, "SpeedButton8"};
    ui::SpeedButton SpeedButton2{&TabSheet2, "SpeedButton2"};
    ui::SpeedButton SpeedButton3{&TabSheet2, "SpeedButton3"};

    // Final page.
    ui::ShadowLabel Label19{&TabSheet3, "Label19"};
    ui::Label Label20{&TabSheet3, "Label20"};
    ui::Label Label21{&TabSheet3, "Label21"};
    ui::Image Image4{&TabSheet3, "Image4"};
    ui::Label Label22{&TabSheet3, "Label22"};
    // Where the last removal keeps what it took away; hidden until then.
    ui::Label LabelBackup{&TabSheet3, "LabelBackup"};
    ui::Label LabelRestore{&TabSheet3, "LabelRestore"}; // puts that backup back
    ui::Bevel Bevel4{&TabSheet3, "Bevel4"};
    ui::Label Label33{&TabSheet3, "Label33"};
    ui::Label Label32{&TabSheet3, "Label32"};
    ui::SpeedButton SpeedButton4{&TabSheet3, "SpeedButton4"};

    // Information page.
    ui::Label Label25{&TabSheet4, "Label25"};
    ui::Bevel Bevel5{&TabSheet4, "Bevel5"};
    ui::Label Label26{&TabSheet4, "Label26"};
    ui::Label Label27{&TabSheet4, "Label27"};
    ui::Label Label28{&TabSheet4, "Label28"};
    ui::Label Label29{&TabSheet4, "Label29"};
    ui::SpeedButton SpeedButton9{&TabSheet4, "SpeedButton9"};

    // Settings page.
    ui::ShadowLabel Label30{&TabSheet7, "Label30"};
    ui::CheckBox CheckBox1{&TabSheet7, "CheckBox1"};
    ui::CheckBox CheckBox2{&TabSheet7, "CheckBox2"};
    ui::CheckBox CheckBox3{&TabSheet7, "CheckBox3"};
    ui::Edit Edit1{&TabSheet7, "Edit1"};
    ui::Button Button1{&TabSheet7, "Button1"};
    ui::Button Button2{&TabSheet7, "Button2"};
    ui::Bevel Bevel6{&TabSheet7, "Bevel6"};
    ui::Label Label31{&TabSheet7, "Label31"};
    ui::Label Label34{&TabSheet7, "Label34"};
    ui::SpeedButton SpeedButton5{&TabSheet7, "SpeedButton5"};
    ui::Button Button6{&TabSheet7, "Button6"}; // "Backups..."

    // Result list page.
    ResultListPage ResultList{TabSheet6, State};
    BackupsPage Backups{TabSheet8};
    BackupItemsPage BackupItems{TabSheet9};

    // Where the scan and the removal tell what they do.
    WindowReporter Reporter{State,
                            Desktop,
                            {Flatmemo1, label2, gau1, Label17, Label4, Image2, SpeedButton2,
                             SpeedButton3, SpeedButton8},
                            {Form4, *this}};

  private:
    void WebLink(ui::Control& link);
    void LayOutBanner();
    void LayOutStartPage();
    void LayOutScanLogPage();
    void LayOutFinalPage();
    void LayOutInformationPage();
    void LayOutSettingsPage();
    void ConnectBackupsPages();
    void ShowBackups();
    PutBackContext MakePutBackContext() { return {System, Desktop, {Form4, *this}}; }
    ReviewContext MakeReviewContext();
    SettingsControls SettingsPage() { return {CheckBox1, CheckBox2, CheckBox3, Edit1}; }
};

} // namespace quorvex
