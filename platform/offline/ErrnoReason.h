#pragma once
// What an errno means to a user: why a change was not made.
#include "engine/core/RemovalOutcome.h"

#include <cerrno>

namespace quorvex::offline {

inline SurvivalReason ReasonOf(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return SurvivalReason::AccessDenied;
    case ENOSPC:
    case EDQUOT:
        return SurvivalReason::DiskFull;
    default:
        return SurvivalReason::Other;
    }
}

} // namespace quorvex::offline
