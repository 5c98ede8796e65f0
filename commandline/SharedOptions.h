#pragma once
// The options both programs take alike, read and explained in one place:
// --help, --version, --report, --json and --quiet. Each program adds its own.
#include "commandline/ArgumentReader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

struct SharedOptions {
    bool Help = false;
    bool Version = false; // --version: the version line, nothing else
    std::optional<std::string> ReportFile;
    std::optional<std::string> JsonFile; // "-": standard output, which then holds only the JSON
    bool Quiet = false;                  // no status line while the scan runs
};

// Their entries for a program's option table; they fill options.
std::vector<ArgumentOption> SharedOptionTable(SharedOptions& options);

// Their lines in the usage text: what a scan writes besides its log
// (--report, --json, --quiet; statusShownOn is where the status line shows,
// "console" or "terminal"), and --help and --version.
std::string OutputOptionsHelp(std::string_view statusShownOn);
std::string InformationOptionsHelp();

} // namespace quorvex
