#pragma once
// A fake boot drive C: with C:\WINDOWS as the Windows directory, what the
// boot-drive stage reports, and readers for what it left behind; and the
// same with the window's controls, for what the window shows of the stage.
#include "engine/scan/ScanContext.h"
#include "fakes/FakeSystem.h"
#include "fakes/RecordingReporter.h"
#include "fakes/ScanPageControls.h"

#include <string>
#include <vector>

namespace quorvex::fixtures {

// Records the progress bar after every change of its maximum or position,
// with the status text and the number of folders listed so far.
struct GaugeRecorder : ui::ControlPeer {
    struct Event {
        int Max;
        int Position;
        std::string Status;
        std::size_t Folders;
    };
    GaugeRecorder(ui::Gauge& gauge, const ui::ShadowLabel& status, const StringList& folders)
        : gauge_(gauge), status_(status), folders_(folders) {
        gauge_.AttachPeer(this);
    }
    ~GaugeRecorder() override { gauge_.AttachPeer(nullptr); }
    void Changed(ui::Change what) override {
        if (what == ui::Change::Content)
            Events.push_back({gauge_.Max(), gauge_.Position(), status_.Caption(), folders_.size()});
    }
    std::vector<int> Positions() const {
        std::vector<int> out;
        for (const Event& e : Events)
            out.push_back(e.Position);
        return out;
    }
    std::vector<Event> Events;

  private:
    ui::Gauge& gauge_;
    const ui::ShadowLabel& status_;
    const StringList& folders_;
};

struct BootDriveFixture {
    fakes::FakeSystem sys;
    ProgramState state;
    fakes::RecordingReporter report;
    ScanContext ctx{state, sys, sys, sys, sys, report};

    BootDriveFixture() { state.WindowsDir = sys.WindowsDir; }

    // The red lines, in order.
    std::vector<std::string> Hits() const {
        std::vector<std::string> out;
        for (const std::string& line : fakes::StyledLines(report))
            if (line.rfind("<3>", 0) == 0)
                out.push_back(line.substr(3));
        return out;
    }
    std::vector<spyware> Findings() const {
        return {state.SpywareTable.begin() + 1,
                state.SpywareTable.begin() + 1 + state.SpywareCount};
    }
};

// The stage told to the scan log page's controls through the window's
// reporter: its bar, and the messages it lets through.
struct WindowBootDriveFixture : BootDriveFixture, fakes::ScanPageControls {
    ScanContext shown{state, sys, sys, sys, sys, Reporter(state, sys)};

    WindowBootDriveFixture() { ScanProgress.SetPosition(0); }
};

} // namespace quorvex::fixtures
