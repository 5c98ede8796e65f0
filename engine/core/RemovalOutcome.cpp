#include "engine/core/RemovalOutcome.h"

#include <cstring>

namespace quorvex {

namespace {

const char* ReasonWords(SurvivalReason reason) {
    switch (reason) {
    case SurvivalReason::InUse:
        return "in use";
    case SurvivalReason::InUseUnsafeWay:
        return "in use, in a folder other users can change: close the program that holds it and "
               "run Quorvex again";
    case SurvivalReason::AccessDenied:
        return "access denied";
    case SurvivalReason::PathTooLong:
        return "path too long for this system";
    case SurvivalReason::LinkNotRemovable:
        return "link that the system cannot remove";
    case SurvivalReason::NotSaved:
        return "could not be saved";
    case SurvivalReason::DiskFull:
        return "could not be saved: the disk is full";
    case SurvivalReason::DamagedHive:
        return "the hive is damaged here (a key met twice, a name no path can hold, a cell out "
               "of place, or keys nested deeper than Windows nests them): nothing in that hive "
               "was changed";
    case SurvivalReason::BeyondLimits:
        return "deeper or larger than any real registry key: left alone";
    case SurvivalReason::NameNotSavable:
        return "a name in it that a backup cannot keep or put back exactly (a line break in a "
               "key's name, a null character, a unit the hive's reader cannot convert): left alone";
    case SurvivalReason::None:
    case SurvivalReason::Other:
        break;
    }
    return "not removed";
}

} // namespace

std::string SystemErrorText(SystemError code) {
    switch (code.From) {
    case SystemError::Kind::Win32:
        return "error " + std::to_string(code.Value);
    case SystemError::Kind::Errno:
        return "error " + std::to_string(code.Value) + " (" +
               std::strerror(static_cast<int>(code.Value)) + ")";
    case SystemError::Kind::None:
        break;
    }
    return {};
}

std::string SurvivalReasonText(SurvivalReason reason, SystemError code) {
    std::string text = ReasonWords(reason);
    const bool unnamed = reason == SurvivalReason::Other || reason == SurvivalReason::None;
    if (unnamed && code.From != SystemError::Kind::None)
        text += ": " + SystemErrorText(code);
    return text;
}

} // namespace quorvex
