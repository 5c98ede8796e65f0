#pragma once
// What an errno means to a user: why a change was not made.
#include "engine/core/ChangeResult.h"
#include "platform/offline/Errno.h"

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

// A failure with its reason and the errno itself (none where the call left
// errno at 0).
inline ChangeResult FailureOf(int error) {
    return error != 0 ? ChangeResult::Failed(ReasonOf(error), SystemError::Errno(error))
                      : ChangeResult::Failed(SurvivalReason::Other);
}

// What a call came to, from the errno it kept (Outcome).
inline ChangeResult ResultOf(const Outcome& outcome) {
    return outcome ? ChangeResult::Done() : FailureOf(outcome.Error());
}

} // namespace quorvex::offline
