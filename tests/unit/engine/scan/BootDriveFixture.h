#pragma once
// A fake boot drive C: with C:\WINDOWS as the Windows directory, what the
// boot-drive stage reports, and readers for what it left behind.
#include "engine/scan/ScanContext.h"
#include "fakes/FakeSystem.h"
#include "fakes/RecordingReporter.h"

#include <string>
#include <vector>

namespace quorvex::fixtures {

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
    std::vector<Finding> Findings() const {
        return {state.Findings.begin() + 1, state.Findings.begin() + 1 + state.FindingCount};
    }
};

} // namespace quorvex::fixtures
