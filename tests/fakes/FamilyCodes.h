#pragma once
// The four built-in families by a code of their own, for tests that make
// findings without a catalogue (the scan names a finding's family from the
// rule that found it).
#include "engine/core/ScanLog.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvex {

enum : std::uint8_t {
    FamilyAureate = 0,
    FamilyTimeSink = 1,
    FamilyCometCursor = 2,
    FamilyCydoor = 3,
};

// "Aureate", "TimeSink", "CometCursor", "Cydoor"; "unknown" for other codes.
inline std::string FamilyName(std::uint8_t family) {
    switch (family) {
    case FamilyAureate:
        return "Aureate";
    case FamilyTimeSink:
        return "TimeSink";
    case FamilyCometCursor:
        return "CometCursor";
    case FamilyCydoor:
        return "Cydoor";
    default:
        return "unknown";
    }
}

// AddFinding with the family by its code, found by no rule.
inline bool AddFinding(ProgramState& state, RunReporter& report, std::uint8_t family,
                       std::uint8_t kind, std::string_view rootKey, std::string_view itemPath,
                       std::string_view valueName) {
    return AddFinding(state, report, FamilyName(family), "", kind, rootKey, itemPath, valueName);
}

} // namespace quorvex
