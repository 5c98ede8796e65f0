#pragma once
#include "engine/core/ProgramState.h"
#include "engine/core/RunReporter.h"

#include <string>

namespace quorvex {

// The last step of a scan: the verdict in the log and told to the reporter,
// and the Aureate user id.
void WriteScanSummary(const ProgramState& state, RunReporter& report);

// "Your Aureate User-ID is : " followed by the bytes in upper-case hex.
std::string UserIdLine(const ProgramState& state);

} // namespace quorvex
