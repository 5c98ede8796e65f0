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

// Blue underlined text with the hand cursor.
void UnderlinedLink(ui::Label& label, std::function<void()> onClick) {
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

void TForm1::WebLink(ui::Control& link) {
    link.OnClick = [this, &link] { Label1Click(link); };
}

void TForm1::LayOutBanner() {
    Place(PageControl2, 0, 0, 113, 250);
    Place(TabSheet5, 0, 0, 113, 250);
    Place(Image1, 9, 8, 95, 213);
    Image1.Source = ui::Picture::Banner;
    WebLink(Image1);
    Place(Label3, 4, 228, 105, 13, links::MakerWebPageText);
    UnderlinedLink(Label3, [this, &c = Label3] { Label1Click(c); });
}

void TForm1::LayOutStartPage() {
    Place(PageControl1, 113, 0, 462, 250);
    for (int i = 0; i < PageControl1.PageCount(); ++i)
        Place(PageControl1.Page(i), 0, 0, 462, 250);

    Place(Label5, 8, 2, 150, 40, "Quorvex");
    Label5.SetFont(Bold(24)); // 32 pixels
    Label5.ShadowColor = ui::clGray;
    Label5.ShadowOffset = 2;
    Place(Label6, 160, 24, 30, 13, "v3.3");
    Place(Label7, 196, 24, 180, 13, "-written by Tarnwick  7/2000-");
    WebLink(Label7);
    Place(Image3, 421, 4, 33, 33);
    Image3.Source = ui::Picture::Icon;
    Place(Bevel1, 8, 44, 446, 2);

    Place(Label8, 8, 52, 446, 66,
          "This small tool scans for the presence of the most common advertising spyware, and "
          "safely\r\nremoves it from your system.\r\nCurrently, Quorvex detects the following "
          "advertising parasites:\r\n\r\nFor the latest version of Quorvex, please visit our web "
          "page at");
    Place(Label9, 148, 64, 200, 13, "Click         for some more information.");
    Place(Label24, 173, 64, 22, 13, "here");
    UnderlinedLink(Label24, [this] { Label24Click(); });
    Place(Label10, 8, 88, 290, 13, "Radiate/Aureate, Conducent/TimeSink,Comet Cursor");
    Label10.SetFont(Bold());
    Place(Label11, 300, 88, 20, 13, "and");
    Place(Label12, 322, 88, 50, 13, "Cydoor.");
    Label12.SetFont(Bold());
    Place(Label13, 312, 100, 130, 13, links::MakerWebPageText);
    UnderlinedLink(Label13, [this, &c = Label13] { Label1Click(c); });

    Place(Label14, 8, 126, 60, 13, "Important:");
    Label14.SetFont(Bold());
    Place(Label15, 8, 140, 446, 28,
          "Please close all running applications before you run a scan, so that Quorvex safely "
          "\r\ncan unload and remove modules that might be in use by the spyware "
          "host-application.");
    Place(Label16, 8, 196, 20, 13, " ");
    Label16.SetFontColor(ui::clWhite);
    Place(Label18, 330, 196, 124, 13, links::MakerWebPageText);
    UnderlinedLink(Label18, [this, &c = Label18] { Label1Click(c); });

    Place(Bevel2, 8, 210, 446, 2);
    Place(SpeedButton12, 238, ButtonTop, 105, ButtonHeight, "Configuration");
    SpeedButton12.Image = ui::Glyph::Configure;
    SpeedButton12.OnClick = [this] { SpeedButton12Click(); };
    Place(SpeedButton1, 349, ButtonTop, 105, ButtonHeight, "Scan my system");
    SpeedButton1.Image = ui::Glyph::Scan;
    SpeedButton1.OnClick = [this] { SpeedButton1Click(); };
}

void TForm1::LayOutScanLogPage() {
    Place(label2, 10, 6, 180, 16);
    label2.SetFont(Bold());
    Place(gau1, 200, 8, 254, 12);
    Place(Shade1, 200, 20, 254, 4);
    Place(Bevel3, 12, 33, 438, 176);
    Place(Flatmemo1, 13, 34, 436, 172);

    Place(Image2, 10, 214, 20, 20);
    Image2.Source = ui::Picture::Warning;
    Place(Label4, 34, 218, 170, 13);
    Label4.SetFont(Bold());
    Label4.SetFontColor(ui::clRed);
    Place(Label17, 34, 218, 170, 13, "Please hold on...");
    Label17.SetFont(Bold());
    Label17.SetFontColor(ui::clGray);
    Place(SpeedButton8, 216, ButtonTop, 100, ButtonHeight, "Save report");
    SpeedButton8.Image = ui::Glyph::Save;
    SpeedButton8.Hint = "Save the log file to disk";
    SpeedButton8.OnClick = [this] { SpeedButton8Click(); };
    Place(SpeedButton2, 349, ButtonTop, 105, ButtonHeight, "Continue");
    SpeedButton2.Image = ui::Glyph::Next;
    SpeedButton2.ImageRight = true;
    SpeedButton2.OnClick = [this] { SpeedButton2Click(); };
    ResultList.SpeedButton6.OnClick = [this] { SpeedButton6Click(); };
    ResultList.SpeedButton7.OnClick = [this] { SpeedButton7Click(); };
    ResultList.SpeedButton11.OnClick = [this] { SpeedButton11Click(); };
    Place(SpeedButton3, 349, ButtonTop, 105, ButtonHeight, "All done");
    SpeedButton3.Image = ui::Glyph::Done;
    SpeedButton3.OnClick = [this] { SpeedButton3Click(); };

    for (ui::Control* c :
         {static_cast<ui::Control*>(&Image2), static_cast<ui::Control*>(&Label4),
          static_cast<ui::Control*>(&Label17), static_cast<ui::Control*>(&SpeedButton8),
          static_cast<ui::Control*>(&SpeedButton2), static_cast<ui::Control*>(&SpeedButton3)})
        c->Hide();
}

void TForm1::LayOutFinalPage() {
    Place(Label19, 10, 6, 200, 16, "Final Note:");
    Label19.SetFont(Bold());
    Place(Label20, 10, 40, 440, 20, "Thanks to everybody who supports us!");
    ui::Font courier = Bold(12); // 16 pixels
    courier.Name = "Courier New";
    Label20.SetFont(courier);
    Place(LabelBackup, 10, 57, 440, 12);
    LabelBackup.Hide();
    Place(LabelRestore, 10, 69, 145, 13, "To put them back, click here");
    UnderlinedLink(LabelRestore, [this] { LabelRestoreClick(); });
    LabelRestore.TabStop = true;
    LabelRestore.Hide();
    Place(Label21, 10, 80, 440, 13,
          "please visit Tarnwick HQ and check our wicked shareware games");
    Label21.SetFont(Bold());
    Label21.HandCursor = true;
    WebLink(Label21);
    Place(Image4, 166, 104, 129, 29);
    Image4.Source = ui::Picture::Final;
    Image4.HandCursor = true;
    Image4.Hint = "click here :c)";
    WebLink(Image4);
    Place(Label22, 10, 146, 440, 13, "our policy is to develope clean shareware/freeware");
    Label22.HandCursor = true;
    WebLink(Label22);
    Place(Bevel4, 8, 180, 446, 26);
    Place(Label33, 14, 187, 200, 13, links::AuthorMailText);
    UnderlinedLink(Label33, [this] { Label33Click(); });
    Place(Label32, 250, 187, 198, 13, links::DedicationText);
    UnderlinedLink(Label32, [this] { Label32Click(); });
    Place(SpeedButton4, 341, ButtonTop, 113, ButtonHeight, "Close Quorvex");
    SpeedButton4.Image = ui::Glyph::Done; // shares the picture of "All done"
    SpeedButton4.OnClick = [this] { SpeedButton4Click(); };
}

void TForm1::LayOutInformationPage() {
    Place(Label25, 10, 8, 300, 13, "Extract from the official Radiate-webpage:");
    Label25.SetFont(Bold());
    Place(Bevel5, 8, 26, 446, 100);
    Place(Label26, 16, 32, 432, 88,
          "Our ad-serving technology lets software authors give their programs away for free:\r\n"
          "small banner ads appear inside the application while it runs. To show every user\r\n"
          "the ads that suit them best, our client software learns about the user's interests\r\n"
          "and habits and reports them to our servers, where they are matched with the\r\n"
          "campaigns of our advertisers. Authors earn money for every ad shown, and users\r\n"
          "pay nothing for the software they enjoy.");
    Place(Label27, 10, 136, 140, 13, "For more, check this page :");
    Place(Label28, 150, 136, 200, 13, links::VendorWebPageText);
    UnderlinedLink(Label28, [this, &c = Label28] { Label1Click(c); });
    Place(Label29, 10, 160, 200, 13, "make up your own mind...");
    Label29.SetFont(Bold());
    Place(SpeedButton9, 349, ButtonTop, 105, ButtonHeight, "Close ");
    SpeedButton9.Image = ui::Glyph::Back; // shares the picture of "Show report"
    SpeedButton9.OnClick = [this] { SpeedButton5Click(); };
}

void TForm1::LayOutSettingsPage() {
    Place(Label30, 10, 6, 250, 16, "Quorvex user settings:");
    Label30.SetFont(Bold());
    Place(CheckBox1, 12, 32, 169, 16, "Mark all references by default");
    Place(CheckBox2, 12, 48, 337, 16,
          "Show list of all references found and let you decide what to remove");
    Place(CheckBox3, 12, 64, 201, 16, "Play sound if spyware is detected");
    Place(Edit1, 12, 88, 289, 21);
    Place(Button1, 304, 88, 17, 21, "...");
    Place(Button2, 326, 88, 83, 21, "Default settings");
    // The tab order is the order of creation: the three boxes, the edit box,
    // "...", "Default settings".
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    Place(Bevel6, 8, 120, 446, 2);
    Place(Label31, 12, 128, 120, 13, "Important Info:");
    Label31.SetFont(Bold());
    Place(Label34, 12, 144, 440, 40,
          "By default, any detected files and references are marked for deletion.But as some "
          "\r\nAd-sponsored programs stop working without the spyware installed (i.e. "
          "Go!zilla),you can \r\nleave desired files\\entries on your system by unchecking them "
          "in the result-list.");
    Place(SpeedButton5, 349, ButtonTop, 105, ButtonHeight, "Close ");
    SpeedButton5.Image = ui::Glyph::Back; // shares the picture of "Show report"
    SpeedButton5.OnClick = [this] { SpeedButton5Click(); };
    // Beside "Close ", after every control of the page in the tab order.
    Place(Button6, 260, 214, 83, 22, "Backups...");
    Button6.OnClick = [this] { Button6Click(); };
}

void TForm1::ConnectBackupsPages() {
    Backups.ListView2.OnDblClick = [this] { Button3Click(); };
    Backups.Button3.OnClick = [this] { Button3Click(); };
    Backups.Button4.OnClick = [this] { Button4Click(); };
    Backups.Button5.OnClick = [this] { Button5Click(); };
    Backups.SpeedButton14.OnClick = [this] { SpeedButton14Click(); };
    BackupItems.SpeedButton15.OnClick = [this] { SpeedButton15Click(); };
}

} // namespace quorvex
