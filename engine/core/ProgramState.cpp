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

void ProgramState::ResetFindings() {
    FindingCount = 0;
    FindingsTableFull = false;
    for (Finding& entry : Findings)
        entry.Kind = KindEmpty;
}

} // namespace quorvex
