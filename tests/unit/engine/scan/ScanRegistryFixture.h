#pragma once
// A fake registry, what the registry stage reports, and readers for what the
// stage left behind.
#include "engine/scan/RegistryStage.h"
#include "engine/scan/ScanRegistry.h"
#include "fakes/FakeSystem.h"
#include "fakes/RecordingReporter.h"

#include <string>
#include <vector>

namespace quorvex::testing {

struct RegistryFixture {
    // Mixed case on purpose: the stage compares against its upper-case copy.
    static constexpr const char* SystemDir = "C:\\Windows\\System";
    // The opening: two empty lines, the heading, its rule, the sub-heading.
    static constexpr std::size_t OpeningLines = 5;

    fakes::FakeSystem sys;
    fakes::FakeRegistryData& reg = sys.RegistryData;
    ProgramState state;
    // Its progress steps are report.BarSteps, however many the stage makes.
    fakes::RecordingReporter report;
    ScanContext ctx{state, sys, sys, sys, sys, report};

    RegistryFixture() {
        state.ResetFindings();
        state.SystemDir = SystemDir;
    }

    void Run() { ScanRegistry(ctx); }

    // Every line after the opening, tagged by style ("<3>text").
    std::vector<std::string> StageLines() const {
        std::vector<std::string> all = fakes::StyledLines(report);
        return {all.begin() + static_cast<long>(std::min(OpeningLines, all.size())), all.end()};
    }

    // The red lines with a text, without the closing count line.
    std::vector<std::string> Hits() const {
        std::vector<std::string> out;
        for (const std::string& line : StageLines())
            if (line.rfind("<3>", 0) == 0 && line.size() > 3 && line.rfind("<3>WARNING:", 0) != 0)
                out.push_back(line.substr(3));
        return out;
    }

    // Each finding as "Family|RootKey|ItemPath|ValueName"; a finding of
    // another kind than registry is marked so that it cannot compare equal.
    std::vector<std::string> Findings() const {
        std::vector<std::string> out;
        for (int i = 1; i <= state.FindingCount; ++i) {
            const Finding& s = state.Findings[static_cast<std::size_t>(i)];
            std::string text = s.Family + "|" + s.RootKey + "|" + s.ItemPath + "|" + s.ValueName;
            out.push_back(s.Kind == KindRegistry ? text : "kind " + std::to_string(s.Kind) + text);
        }
        return out;
    }
};

} // namespace quorvex::testing
