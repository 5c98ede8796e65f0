#pragma once
// The command line: without arguments the program is the window; with them
// it runs one scan without a window and reports through its exit code.
#include "commandline/Console.h"
#include "engine/core/SystemServices.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvex {

struct CommandLine {
    bool Window = true; // no arguments
    bool Help = false;
    bool Version = false; // --version: the version line, nothing else
    bool Clean = false;
    std::optional<std::string> ReportFile;
    bool Restore = false;
    std::string RestoreFolder; // empty: the newest backup
    bool ListBackups = false;
    std::optional<std::string> JsonFile; // "-": standard output, which then holds only the JSON
    bool Quiet = false;                  // no status line on the console
};

struct ParsedCommandLine {
    std::optional<CommandLine> Line;
    std::string Error; // when Line is empty
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

// One scan without a window: the log goes to standard output line by line
// as the scan writes it, as the report holds it; the report and the JSON
// are written when asked; what survived a removal and other errors go to
// standard error, and so does a status line while the scan runs, when that
// is a console. Or the backups: list or restore.
int RunHeadless(const CommandLine& line, SystemServices& system, Console& console);

} // namespace quorvex
