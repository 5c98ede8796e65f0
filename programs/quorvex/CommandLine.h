#pragma once
// quorvex.exe's command line: without arguments the program is the window;
// with them it runs without a window (a scan unless another action is
// named) and reports through its exit code.
#include "commandline/Console.h"
#include "commandline/SharedOptions.h"
#include "engine/core/SystemServices.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// The shared options as quorvex-offline takes them, "/?" for --help too,
// and the backup to put back right after --restore.
struct CommandLine : SharedOptions {
    bool Window = true; // no arguments
};

struct ParsedCommandLine {
    std::optional<CommandLine> Line;
    std::string Error; // when Line is empty
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
// Arguments it cannot take: the error and the usage through show; exit code 2.
int BadCommandLine(const std::string& error, const std::function<void(std::string_view)>& show);

// The run without a window: the log goes to standard output line by line
// as the scan writes it, as the report holds it; the report and the JSON
// are written when asked; what survived a removal and other errors go to
// standard error, and so does a status line while the scan runs, when that
// is a console. Or the backups: list or restore.
int RunHeadless(const CommandLine& line, SystemServices& system, Console& console);

} // namespace quorvex
