#pragma once
// Findings and the removal of every one of them against the fake system,
// with what the removal reports recorded, for the removal's own tests.
#include "commandline/QuorvexTexts.h"
#include "engine/core/ScanLog.h"
#include "engine/removal/FindingRows.h"
#include "engine/removal/Removal.h"
#include "fakes/FakeSystem.h"
#include "fakes/FamilyCodes.h"
#include "fakes/RecordingReporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvex {

// The parts of the removal's message box.
inline constexpr const char* Warning =
    "Warning!The following module(s) could neither be deleted nor unloaded:\r\n";
inline constexpr const char* Reboot = "Please reboot your system, then run Quorvex again.";
inline constexpr const char* AtRestart =
    "\r\nThe files listed without a reason are saved in the backup "
    "and will be removed when Windows restarts.";

struct RemovalFixture : ::testing::Test {
    fakes::FakeSystem sys;
    ProgramState state;
    fakes::RecordingReporter report;

    RemovalFixture() { state.ResetFindings(); }

    void Add(std::uint8_t family, std::uint8_t kind, std::string root, std::string path,
             std::string value = {}) {
        ASSERT_TRUE(AddFinding(state, report, family, kind, root, path, value));
    }

    // Removes every finding in the order the result list first shows them
    // (by type letter), or in the opposite order.
    void RemoveAll(bool reversed = false) {
        std::vector<RemovalRow> rows = EveryFindingInListOrder(state);
        if (reversed)
            std::reverse(rows.begin(), rows.end());
        RemovalContext ctx{state, sys, sys, sys, sys, QuorvexRemovalTexts(), report};
        RemoveSelected(ctx, rows);
    }
};

} // namespace quorvex
