#pragma once
#include "core/ProgramState.h"
#include "core/SystemServices.h"

namespace quorvex {

// All review and alarm settings on; the alarm is the wave file beside the program.
void SetDefaultSettings(ProgramState& state, SystemServices& system);

} // namespace quorvex
