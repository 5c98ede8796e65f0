#pragma once
// Removal of what the checked rows name, with its progress told: files,
// registry values and keys, folder trees. Everything
// is saved in a backup before it goes, and every row is checked afterwards,
// so what is reported as removed is gone.
#include "engine/core/ProgramState.h"
#include "engine/core/RunReporter.h"
#include "engine/core/SystemServices.h"
#include "engine/removal/FindingRows.h"
#include "engine/removal/RemovalTexts.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

struct RemovalContext {
    ProgramState& State;
    RegistryServices& Registries;
    ProcessServices& Processes; // paces the deletions
    FileServices& Files;
    ClockServices& Clock; // names the backup folder
    const RemovalTexts& Texts;
    RunReporter& Report;
};

// Walks the rows (in the order they are shown) and removes each checked
// finding by its kind into State.LastRemoval; what resisted is reported at
// the end in one message.
void RemoveSelected(RemovalContext& ctx, const std::vector<RemovalRow>& rows);

// The finding and why it is still there: "C:\x\tsad.dll (TimeSink): in use".
std::string SurvivorLine(const Finding& finding, const FindingOutcome& outcome);
// Findings still in place after the removal, counting those that go at restart.
int ItemsLeft(const RemovalReport& report);

} // namespace quorvex
