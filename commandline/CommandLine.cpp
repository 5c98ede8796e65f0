#include "commandline/CommandLine.h"

#include "commandline/ArgumentReader.h"
#include "commandline/BackupCommands.h"
#include "commandline/ConsoleReporter.h"
#include "commandline/HeadlessConsole.h"
#include "commandline/JsonReport.h"
#include "commandline/QuorvexTexts.h"
#include "commandline/Version.h"
#include "engine/core/OutputFiles.h"
#include "engine/removal/DirectRemoval.h"
#include "engine/removal/Removal.h"
#include "engine/scan/ScanSequence.h"

#include <exception>

namespace quorvex {

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    line.Window = args.empty();
    using Option = ArgumentOption;
    const std::vector<Option> options = {
        Option::Flag({"--help", "-h", "/?"}, [&] { line.Help = true; }),
        Option::Flag({"--version"}, [&] { line.Version = true; }),
        Option::Flag({"--scan"}, [] {}), // a scan is what every headless run does
        Option::Flag({"--clean"}, [&] { line.Clean = true; }),
        Option::WithValueIfGiven("--restore",
                                 [&](const std::string& folder) {
                                     line.Restore = true;
                                     line.RestoreFolder = folder;
                                 }),
        Option::Flag({"--list-backups"}, [&] { line.ListBackups = true; }),
        Option::WithValue("--report", "--report needs a file name",
                          [&](const std::string& file) { line.ReportFile = file; }),
        Option::WithValue("--json", "--json needs a file name, or - for standard output",
                          [&](const std::string& file) { line.JsonFile = file; }),
        Option::Flag({"--quiet"}, [&] { line.Quiet = true; }),
    };
    if (std::optional<std::string> error = ReadArguments(args, options))
        return {std::nullopt, *error};
    if ((line.Restore || line.ListBackups) && (line.Clean || line.ReportFile))
        return {std::nullopt, "--restore and --list-backups go without a scan"};
    return {line, {}};
}

std::string UsageText() {
    return "Usage: quorvex.exe [--scan] [--clean] [--report FILE] [--json FILE] [--quiet]\r\n"
           "                   [--help] [--version]\r\n"
           "       quorvex.exe --restore [FOLDER] | --list-backups\r\n"
           "\r\n"
           "Without arguments Quorvex opens its window.\r\n"
           "\r\n"
           "  --scan          scan the running processes, the registry and the boot drive\r\n"
           "                  and print the scan log to standard output as it is written\r\n"
           "  --clean         scan, then remove every finding (files, registry entries,\r\n"
           "                  cache folders), each saved first in a backup folder under\r\n"
           "                  ProgramData\\Quorvex\\Backup; files in use are removed\r\n"
           "                  when Windows restarts; what is still there is listed on\r\n"
           "                  standard error\r\n"
           "  --report FILE   also save the scan log to FILE\r\n"
           "  --json FILE     also write the findings to FILE as JSON; with - instead of\r\n"
           "                  FILE, standard output carries the JSON and nothing else\r\n"
           "  --quiet         no status line on the console while the scan runs\r\n"
           "  --restore [FOLDER]  put a backup back (the newest one without FOLDER);\r\n"
           "                  nothing that exists is overwritten\r\n"
           "  --list-backups  list the backups with their dates and item counts\r\n"
           "  --help          show this text\r\n"
           "  --version       show the program's version\r\n"
           "\r\n"
           "Exit codes: 0 nothing found, 1 spyware found (with --clean: and removed),\r\n"
           "2 bad usage or a failure of the program, 3 spyware found and something could\r\n"
           "not be removed (restart Windows and run Quorvex again). --restore: 0 all put\r\n"
           "back, 3 something was skipped because it exists, 2 no backup to restore.\r\n"
           "Backups live where only SYSTEM and the Administrators may change them: a\r\n"
           "backup folder that others could change is neither written nor restored (exit 2).\r\n";
}

namespace {

// The message that stops a run before it scans: a file it is to write lies
// behind a folder link.
std::optional<std::string> LinkedOutputFolder(const CommandLine& line, FileServices& files) {
    for (const std::optional<std::string>& file : {line.ReportFile, line.JsonFile}) {
        if (!file || *file == HeadlessConsole::StandardOutput)
            continue;
        if (std::string folder = files.LinkedFolderOnWay(*file); !folder.empty())
            return LinkedFolderMessage(*file, folder);
    }
    return std::nullopt;
}

} // namespace

int RunHeadless(const CommandLine& line, SystemServices& system, Console& console) {
    if (line.Help) {
        console.Out(UsageText());
        return ExitNothingFound;
    }
    if (line.Version) {
        console.Out(VersionLine("quorvex.exe") + "\r\n");
        return ExitNothingFound;
    }
    try {
        if (line.ListBackups)
            return ListBackupsTo(system, console);
        if (line.Restore)
            return RestoreTo(line.RestoreFolder, system, console);
        if (std::optional<std::string> refusal = LinkedOutputFolder(line, system)) {
            console.Err(*refusal + "\r\n");
            return ExitFailure;
        }
        HeadlessConsole output(console, line.Quiet, line.JsonFile,
                               [&system] { return system.TickCount(); });
        const UtcTime started = system.CurrentUtcTime();
        ProgramState state;
        // The removal's message lists every item still in place, with its reason.
        ConsoleReporter report(output, state);
        ScanContext scan{state, system, system, system, system, report};
        ScanSystem(scan, {RegistryPart{}});
        const bool found = state.SpywareCount > 0;
        bool removalFailed = false;
        if (line.Clean && found) {
            RemovalContext removal{state, system, system, system, system, QuorvexRemovalTexts(),
                                   report};
            RemoveEveryFinding(removal);
            // Findings past the table's end were logged only, never removed.
            removalFailed = ItemsLeft(state.LastRemoval) > 0 || state.SpywareTableFull;
        }
        output.ClearStatus();
        int code = !found ? ExitNothingFound : removalFailed ? ExitRestartNeeded : ExitFound;
        if (!state.LastRemoval.Refusal.empty())
            code = ExitFailure; // nothing was removed: the backup could not be kept safely
        if (line.ReportFile && !system.WriteReportFile(*line.ReportFile, report.ReportText())) {
            output.Error(OutputFailureMessage(system, *line.ReportFile) + "\r\n");
            code = ExitFailure;
        }
        if (line.JsonFile) {
            RunFacts facts{system.ComputerName(), started, system.CurrentUtcTime(), code,
                           line.Clean};
            auto writeFile = [&system](const std::string& path, std::string_view bytes) {
                return system.WriteBinaryFile(path, bytes) ? std::string()
                                                           : OutputFailureMessage(system, path);
            };
            if (!output.WriteJson(FindingsJson(state, facts), writeFile))
                code = ExitFailure;
        }
        return code;
    } catch (const std::exception& e) {
        console.Err(std::string("Quorvex failed: ") + e.what() + "\r\n");
        return ExitFailure;
    }
}

} // namespace quorvex
