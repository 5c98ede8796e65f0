#pragma once
#include "engine/core/ProgramState.h"
#include "engine/core/RunReporter.h"

#include <cstdint>
#include <string_view>

namespace quorvex {

// Appends one finding to the table. Past the table's 512 entries nothing is
// recorded: the caller still logs its line, and the log says once per scan
// that the table is full. Returns whether the finding was recorded.
bool AddFinding(ProgramState& state, RunReporter& report, std::string_view familyName,
                std::string_view ruleId, std::uint8_t kind, std::string_view rootKey,
                std::string_view itemPath, std::string_view valueName);

} // namespace quorvex
