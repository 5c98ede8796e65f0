#pragma once
// The sentences about a removal that each program words for its own users:
// how a backup is put back, and what to do about items still in place. The
// program that shows them hands them to the removal.
#include <functional>
#include <string>
#include <string_view>

namespace quorvex {

struct RemovalTexts {
    // The command that puts the backup in that folder back.
    std::function<std::string(std::string_view backupFolder)> RestoreCommand;
    // What the user is asked to do when items are still in place.
    std::string RetryAdvice;
};

} // namespace quorvex
