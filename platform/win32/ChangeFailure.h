#pragma once
// Why a file call failed, in the words the removal reports.
#include "engine/core/RemovalOutcome.h"
#include "engine/core/SystemServices.h"
#include "platform/win32/HeldFolders.h"
#include "platform/win32/WinApi.h"

namespace quorvex::win32 {

inline SurvivalReason ReasonOf(DWORD error) {
    switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return SurvivalReason::InUse;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return SurvivalReason::AccessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return SurvivalReason::DiskFull;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return SurvivalReason::PathTooLong;
    default:
        return SurvivalReason::Other;
    }
}

// A failure with its reason and the error itself.
inline ChangeResult FailureOf(DWORD error) {
    return ChangeResult::Failed(ReasonOf(error), SystemError::Win32(error));
}

inline ChangeResult LastFailure() {
    return FailureOf(GetLastError());
}

// What a call that sets the last error on failure came to.
inline ChangeResult ResultOf(BOOL done) {
    return done ? ChangeResult::Done() : LastFailure();
}

// What a call that answers its error (the registry's LSTATUS among them) came to.
inline ChangeResult ResultOfError(DWORD error) {
    return error == ERROR_SUCCESS ? ChangeResult::Done() : FailureOf(error);
}

// A folder on the way that is a link, or cannot be held.
inline ChangeResult Refusal(const HeldFolders& way) {
    return way.Status() == HeldFolders::State::Link ? ChangeResult::Failed(SurvivalReason::Other)
                                                    : FailureOf(way.Error());
}

} // namespace quorvex::win32
