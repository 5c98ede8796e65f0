#pragma once
// What both command-line programs write to, and the exit codes they give.
#include <functional>
#include <string_view>

namespace quorvex {

enum ExitCode : int {
    ExitNothingFound = 0,
    ExitFound = 1,         // with --clean: and all removed
    ExitFailure = 2,       // bad usage or a failure of the program itself
    ExitRestartNeeded = 3, // found, and something could not be removed (or put back)
};

struct Console {
    std::function<void(std::string_view)> Out;
    std::function<void(std::string_view)> Err;
    // UTF-8 that stays UTF-8 on standard output (the JSON).
    std::function<void(std::string_view)> OutUtf8;
    bool OutIsConsole = false;
    // Standard error goes to a console this many columns wide; 0: it does not.
    int ErrConsoleWidth = 0;
};

} // namespace quorvex
