#pragma once
// Findings, the result list page, the progress window and a main window for
// the review tests, against the fake system.
#include "fakes/FamilyCodes.h"
#include "fakes/ScanPageControls.h"
#include "unit/engine/removal/RemovalFixture.h"
#include "window/controls/PageControl.h"
#include "window/review/ProgressForm.h"
#include "window/review/ResultListPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvex {

// Records what a control was told, with the state the test asks for at that
// moment.
template <typename Snapshot> class RecordingPeer : public ui::ControlPeer {
  public:
    RecordingPeer(ui::Control& control, ui::Change watched, Snapshot snapshot)
        : control_(control), watched_(watched), snapshot_(std::move(snapshot)) {
        control_.AttachPeer(this);
    }
    ~RecordingPeer() override { control_.AttachPeer(nullptr); }
    void Changed(ui::Change what) override {
        if (what == watched_)
            Seen.push_back(snapshot_());
    }
    std::vector<decltype(std::declval<Snapshot>()())> Seen;

  private:
    ui::Control& control_;
    ui::Change watched_;
    Snapshot snapshot_;
};

// The six pages of the main window; the result list page is the fifth.
inline ui::TabSheet& AddPages(ui::PageControl& pages) {
    for (const char* name : {"StartSheet", "ScanLogSheet", "FinalSheet", "InformationSheet",
                             "ResultListSheet", "SettingsSheet"})
        pages.AddPage(name);
    return pages.Page(4);
}

struct ReviewFixture : ::testing::Test {
    fakes::FakeSystem sys;
    ProgramState state;
    fakes::ScanPageControls window;
    ui::RichLog& scanLog = window.LogView;
    ui::Form& mainWindow = window.mainWindow;
    ProgressForm& removalProgress = window.removalProgress;
    WindowReporter& reporter = window.Reporter(state, sys);
    ui::PageControl pages{&mainWindow, "WizardPages"};
    ui::TabSheet& resultSheet = AddPages(pages);
    ResultListPage page{resultSheet, state};

    ReviewFixture() {
        state.ResetFindings();
        state.CheckAllByDefault = true;
    }

    void Add(std::uint8_t family, std::uint8_t kind, std::string root, std::string path,
             std::string value = {}) {
        ASSERT_TRUE(AddFinding(state, reporter, family, kind, root, path, value));
    }

    // Type letters and contents of the rows, in display order.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const ui::ListItem& row : page.FindingList.Items())
            rows.push_back(row.Caption + " " + row.SubItems.at(1));
        return rows;
    }

    void RemoveSelected() {
        RemovalContext ctx{state, sys, sys, sys, sys, QuorvexRemovalTexts(), reporter};
        quorvex::RemoveSelected(ctx, page.RemovalRows());
    }
};

} // namespace quorvex
