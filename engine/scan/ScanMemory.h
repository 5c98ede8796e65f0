#pragma once
#include "engine/scan/ScanContext.h"

#include <optional>
#include <string_view>

namespace quorvex {

// The memory stage: opens the log with the scan header, lists every running
// process, terminates and records those named in the process table. Where
// the system has no processes at all, the reason takes the list's place.
void ScanMemory(ScanContext& ctx);

// The first process rule naming the executable's file name (the part after
// the last "\" or ":"), ASCII letters compared without case.
const Rule* MatchSpywareProcess(const ScanRules& rules, std::string_view exePath);

} // namespace quorvex
