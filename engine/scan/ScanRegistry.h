#pragma once
#include "engine/core/SystemServices.h"
#include "engine/scan/ScanContext.h"

#include <string_view>

namespace quorvex {

// The registry stage: the fixed run of rules over the families' keys and
// values, component registrations, class sweep and shared-DLL counters.
// A stage run over one part of a registry names that part in a bold line
// under its heading; its closing count is that run's own.
void ScanRegistry(ScanContext& ctx, std::string_view part = {});

} // namespace quorvex
