#include "app/CommandLine.h"

#include "app/HeadlessServices.h"
#include "app/MainForm.h"
#include "app/Report.h"

#include <exception>

namespace quorvex {

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    line.Window = args.empty();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h" || arg == "/?") {
            line.Help = true;
        } else if (arg == "--scan") {
            // a scan is what every headless run does
        } else if (arg == "--clean") {
            line.Clean = true;
        } else if (arg == "--report") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return {std::nullopt, "--report needs a file name"};
            line.ReportFile = args[++i];
        } else {
            return {std::nullopt, "unknown argument: " + arg};
        }
    }
    return {line, {}};
}

std::string UsageText() {
    return "Usage: quorvex.exe [--scan] [--clean] [--report FILE] [--help]\r\n"
           "\r\n"
           "Without arguments Quorvex opens its window.\r\n"
           "\r\n"
           "  --scan          scan the running processes, the registry and the boot drive\r\n"
           "                  and print the scan log to standard output\r\n"
           "  --clean         scan, then remove every finding (files, registry entries,\r\n"
           "                  cache folders); files that cannot be removed are listed on\r\n"
           "                  standard error\r\n"
           "  --report FILE   also save the scan log to FILE\r\n"
           "  --help          show this text\r\n"
           "\r\n"
           "Exit codes: 0 nothing found, 1 spyware found (with --clean: and removed),\r\n"
           "2 bad usage or a failure of the program, 3 spyware found and something could\r\n"
           "not be removed (restart Windows and run Quorvex again).\r\n";
}

int RunHeadless(const CommandLine& line, SystemServices& system, Console& console) {
    if (line.Help) {
        console.Out(UsageText());
        return ExitNothingFound;
    }
    try {
        HeadlessServices headless(system, [&](std::string_view text) {
            console.Err(text);
            console.Err("\r\n");
        });
        ProgramState state;
        TForm1 form(state, headless);
        form.SpeedButton1Click();
        const bool found = state.SpywareCount > 0;
        bool removalFailed = false;
        if (line.Clean && found) {
            const int errorsBefore = headless.ErrorsReported();
            state.showlist = false; // the direct road: remove everything, no list
            form.SpeedButton2Click();
            removalFailed = headless.ErrorsReported() > errorsBefore;
        }
        const std::string report = ReportText(form.Flatmemo1);
        console.Out(report);
        if (line.ReportFile && !system.WriteAnsiTextFile(*line.ReportFile, report)) {
            console.Err("Cannot create file " + *line.ReportFile + "\r\n");
            return ExitFailure;
        }
        if (!found)
            return ExitNothingFound;
        return removalFailed ? ExitRestartNeeded : ExitFound;
    } catch (const std::exception& e) {
        console.Err(std::string("Quorvex failed: ") + e.what() + "\r\n");
        return ExitFailure;
    }
}

} // namespace quorvex
