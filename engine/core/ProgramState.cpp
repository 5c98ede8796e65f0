#include "engine/core/ProgramState.h"

namespace quorvex {

std::string FamilyName(std::uint8_t family) {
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

void ProgramState::ResetSpywareTable() {
    FindingCount = 0;
    SpywareTableFull = false;
    for (Finding& entry : Findings)
        entry.Kind = KindEmpty;
}

} // namespace quorvex
