#include "app/offline/OfflineScan.h"

#include "app/Report.h"
#include "core/Text.h"
#include "platform/offline/OfflineSystemServices.h"
#include "review/Removal.h"
#include "review/ReviewFlow.h"
#include "scan/BootDrive.h"
#include "scan/ScanMemory.h"
#include "scan/ScanRegistry.h"
#include "scan/ScanSummary.h"

namespace quorvex::offline {

namespace {

// The controls the stages and the summary drive; without a window they only
// keep what they are given.
struct ScanPage {
    ui::RichLog Flatmemo1{nullptr, "Flatmemo1"};
    ui::ShadowLabel label2{nullptr, "label2"};
    ui::Gauge gau1{nullptr, "gau1"};
    ui::Label Label17{nullptr, "Label17"};
    ui::Label Label4{nullptr, "Label4"};
    ui::Image Image2{nullptr, "Image2"};
    ui::SpeedButton SpeedButton2{nullptr, "SpeedButton2"};
    ui::SpeedButton SpeedButton3{nullptr, "SpeedButton3"};
    ui::SpeedButton SpeedButton8{nullptr, "SpeedButton8"};
};

// What the removal drives: the result list it removes the checked rows of,
// its progress window, and the window they stand in.
struct ReviewPage {
    explicit ReviewPage(const ProgramState& state)
        : ResultList(Pages.AddPage("TabSheet6"), state) {}

    ui::Form MainWindow{"Form1"};
    ui::PageControl Pages{&MainWindow, "PageControl1"};
    ResultListPage ResultList;
    TForm4 Form4;
    ui::Label LabelBackup{nullptr, "LabelBackup"};
};

// A profile's keys as Windows names them when the profile is loaded
// (HKU\<SID>, HKU\<SID>_Classes), so that removing them, and putting them
// back, reaches this profile's hives and no other's. The log keeps the
// names it was written with; each finding renamed is noted as the profile's.
void NameKeysByProfile(ProgramState& state, int firstFinding, const Profile& profile,
                       std::size_t profileIndex, std::map<int, std::size_t>& profileOfFinding) {
    for (int i = firstFinding; i <= state.SpywareCount; ++i) {
        spyware& finding = state.SpywareTable[static_cast<std::size_t>(i)];
        if (finding.Kind != KindRegistry)
            continue;
        std::string hive;
        if (SameTextAscii(finding.RootKey, "HKEY_CURRENT_USER"))
            hive = profile.Sid;
        else if (SameTextAscii(finding.RootKey, "HKEY_CLASSES_ROOT"))
            hive = profile.Sid + "_Classes";
        else
            continue;
        finding.RootKey = "HKEY_USERS";
        finding.ItemPath = hive + "\\" + finding.ItemPath;
        profileOfFinding[i] = profileIndex;
    }
}

// The Aureate user id lives in a profile; each registry stage run starts
// without one. The summary names the first profile's id that was found.
struct UserId {
    std::array<std::uint8_t, 64> Data{};
    int Size = 0;

    void KeepFirst(const ProgramState& state) {
        if (Size == 0 && state.UserIdSize > 0) {
            Data = state.UserIdData;
            Size = state.UserIdSize;
        }
    }
    void PutBack(ProgramState& state) const {
        state.UserIdData = Data;
        state.UserIdSize = Size;
    }
};

} // namespace

std::string MachinePartLine() {
    return "Machine-wide";
}

std::string ProfilePartLine(const Profile& profile) {
    return "User profile " + profile.Name + " (" + profile.Folder + ")";
}

OfflineScanResult ScanInstallation(Installation& installation, HeadlessConsole& console,
                                   bool removeAll) {
    auto showError = [&console](std::string_view text) {
        console.Error(text);
        console.Error("\r\n");
    };
    OfflineSystemServices offline(installation, showError);
    // The stages and the removal see the installation through the services
    // of a run without a window, which tell the console of each folder listed.
    HeadlessServices system(offline, showError);
    OfflineScanResult result;
    ProgramState& state = result.State;
    ScanPage page;
    state.SystemDir = system.SystemDirectory();
    state.WindowsDir = system.WindowsDirectory();
    state.ResetSpywareTable();

    ScanOnConsole following(console, page.Flatmemo1, page.label2, page.gau1, state, system);
    ScanContext ctx{state, system, {page.Flatmemo1, page.label2, page.gau1, page.Label17}};
    ScanMemory(ctx);
    UserId userId;
    offline.ViewMachine();
    ScanRegistry(ctx, MachinePartLine());
    for (std::size_t i = 0; i < installation.Profiles.size(); ++i) {
        offline.ViewProfile(i);
        const int firstFinding = state.SpywareCount + 1;
        ScanRegistry(ctx, ProfilePartLine(installation.Profiles[i]));
        NameKeysByProfile(state, firstFinding, installation.Profiles[i], i,
                          result.ProfileOfFinding);
        userId.KeepFirst(state);
    }
    userId.PutBack(state);
    offline.ViewMachine();
    ScanBootDrive(ctx);
    SummaryControls summary{page.Flatmemo1,    page.label2,       page.Label4,      page.Image2,
                            page.SpeedButton2, page.SpeedButton3, page.SpeedButton8};
    WriteScanSummary(state, system, summary);
    if (removeAll && state.SpywareCount > 0) {
        state.showlist = false; // the direct road: every finding goes, no list
        ReviewPage review(state);
        ReviewContext reviewCtx{state,
                                system,
                                review.MainWindow,
                                review.Pages,
                                {page.label2, page.Label4, page.Image2, page.SpeedButton2,
                                 page.SpeedButton3, page.Flatmemo1},
                                review.ResultList,
                                review.Form4,
                                review.LabelBackup};
        ContinueFromScanLogPage(reviewCtx);
        result.ItemsLeft = ItemsLeft(state.LastRemoval);
    }
    result.Report = ReportText(page.Flatmemo1);
    for (const std::string& path : installation.Drive->NamesWindowsCannotHold())
        result.Warnings.push_back(path +
                                  " has a backslash in its name, which Windows cannot hold in a "
                                  "name: it was not scanned.");
    return result;
}

} // namespace quorvex::offline
