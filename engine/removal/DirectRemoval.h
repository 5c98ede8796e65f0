#pragma once
// The direct road after a scan: every finding removed without a list, and
// the result written at the end of the scan log.
#include "engine/core/ProgramState.h"
#include "engine/core/RunReporter.h"
#include "engine/removal/Removal.h"

namespace quorvex {

// Removes every finding in the order the result list would show them.
void RemoveEveryFinding(RemovalContext& ctx);

// The result block: the cleaned verdict only when nothing is left, otherwise
// how many items are left and why; then where the backup is.
void WriteRemovalResult(const ProgramState& state, const RemovalTexts& texts, RunReporter& report);

} // namespace quorvex
