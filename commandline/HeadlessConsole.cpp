#include "commandline/HeadlessConsole.h"

namespace quorvex {

HeadlessConsole::HeadlessConsole(Console& console, bool quiet, std::optional<std::string> jsonFile,
                                 std::function<std::uint64_t()> clock)
    : console_(console), jsonFile_(std::move(jsonFile)) {
    if (!quiet && console.ErrConsoleWidth > 0)
        status_.emplace(console.Err, console.ErrConsoleWidth, std::move(clock));
}

void HeadlessConsole::Out(std::string_view text) {
    // Only a console shared with the status line needs it out of the way.
    if (status_ && console_.OutIsConsole) {
        status_->Suspend();
        console_.Out(text);
        status_->Resume();
    } else {
        console_.Out(text);
    }
}

void HeadlessConsole::Error(std::string_view text) {
    if (status_)
        status_->Suspend();
    console_.Err(text);
    if (status_)
        status_->Resume();
}

void HeadlessConsole::ClearStatus() {
    if (status_)
        status_->Clear();
    status_.reset();
}

ChangeResult HeadlessConsole::WriteJson(
    std::string_view json,
    const std::function<ChangeResult(const std::string& path, std::string_view bytes)>& writeFile) {
    const std::string& target = *jsonFile_;
    if (target == StandardOutput) {
        console_.OutUtf8(json);
        return ChangeResult::Done();
    }
    return writeFile(target, json);
}

} // namespace quorvex
