#pragma once
// What a change to the registry or the file system came to: done, or why
// not, with the system's own code where it gave one. Built by name only, so
// that no bare true or false stands in for a reason.
#include "engine/core/RemovalOutcome.h"

#include <string>

namespace quorvex {

class ChangeResult {
  public:
    static ChangeResult Done() { return ChangeResult(SurvivalReason::None, {}); }
    // A failure never reads as done: without a reason it is "other".
    static ChangeResult Failed(SurvivalReason reason, SystemError code = {}) {
        return ChangeResult(reason == SurvivalReason::None ? SurvivalReason::Other : reason, code);
    }
    SurvivalReason Reason() const { return reason_; }
    SystemError Code() const { return code_; }
    explicit operator bool() const { return reason_ == SurvivalReason::None; }
    // The reason as the removal reports it (SurvivalReasonText); empty when done.
    std::string Text() const {
        return reason_ == SurvivalReason::None ? std::string() : SurvivalReasonText(reason_, code_);
    }

  private:
    ChangeResult(SurvivalReason reason, SystemError code) : reason_(reason), code_(code) {}
    SurvivalReason reason_;
    SystemError code_;
};

} // namespace quorvex
