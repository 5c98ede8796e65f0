#include "engine/core/ProgramState.h"

namespace quorvex {

void ProgramState::ResetFindings() {
    FindingCount = 0;
    FindingsTableFull = false;
    for (Finding& entry : Findings)
        entry.Kind = KindEmpty;
}

} // namespace quorvex
