#pragma once
// quorvex-offline's command line: a scan or a clean of a Windows installation
// mounted on Linux, reported as quorvex.exe --scan and --clean report it, and
// its backups listed or put back.
#include "commandline/Console.h"
#include "commandline/SharedOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvex::offline {

// The shared options as quorvex.exe takes them; --restore's backup, by its
// path on this machine, its Windows path or its name, and the Windows folder
// among the words.
struct OfflineCommandLine : SharedOptions {
    std::string WindowsRoot; // the mount point of the system drive
};

struct ParsedOfflineCommandLine {
    std::optional<OfflineCommandLine> Line;
    std::string Error; // when Line is empty
};

ParsedOfflineCommandLine ParseOfflineCommandLine(const std::vector<std::string>& args);
std::string OfflineUsageText();

// The run: the log to standard output line by line, the report file and
// the JSON when asked, messages on standard error, and a status line there
// when it is a terminal; returns the exit code as quorvex.exe gives it. An
// installation that cannot be read, or must not be changed, is named on
// standard error with exit code 2, and nothing is written.
int RunOffline(const OfflineCommandLine& line, Console& console);

// The arguments read and run; ones it cannot take are named with the usage
// on standard error, exit code 2.
int RunOfflineCommandLine(const std::vector<std::string>& args, Console& console);

} // namespace quorvex::offline
