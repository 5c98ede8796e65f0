#include "commandline/CommandLine.h"

#include "commandline/BackupCommands.h"
#include "commandline/ConsoleReporter.h"
#include "commandline/HeadlessRun.h"
#include "commandline/QuorvexTexts.h"
#include "engine/removal/DirectRemoval.h"
#include "engine/scan/ScanSequence.h"

namespace quorvex {

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    line.Window = args.empty();
    using Option = ArgumentOption;
    std::vector<Option> options = SharedOptionTable(line);
    options.insert(options.end(),
                   {
                       Option::Flag({"/?"}, [&] { line.Help = true; }),
                       Option::Flag({"--scan"}, [] {}), // a scan is what every headless run does
                       Option::Flag({"--clean"}, [&] { line.Clean = true; }),
                       Option::WithValueIfGiven("--restore",
                                                [&](const std::string& folder) {
                                                    line.Restore = true;
                                                    line.RestoreFolder = folder;
                                                }),
                       Option::Flag({"--list-backups"}, [&] { line.ListBackups = true; }),
                   });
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
           "                  standard error\r\n" +
           OutputOptionsHelp("console") +
           "  --restore [FOLDER]  put a backup back (the newest one without FOLDER);\r\n"
           "                  nothing that exists is overwritten\r\n"
           "  --list-backups  list the backups with their dates and item counts\r\n" +
           InformationOptionsHelp() +
           "\r\n"
           "Exit codes: 0 nothing found, 1 spyware found (with --clean: and removed),\r\n"
           "2 bad usage or a failure of the program, 3 spyware found and something could\r\n"
           "not be removed (restart Windows and run Quorvex again). --restore: 0 all put\r\n"
           "back, 3 something was skipped because it exists, 2 no backup to restore.\r\n"
           "Backups live where only SYSTEM and the Administrators may change them: a\r\n"
           "backup folder that others could change is neither written nor restored (exit 2).\r\n";
}

namespace {

const ProgramVoice Voice{"quorvex.exe", "\r\n", "quorvex: ", "", "Quorvex failed: ", UsageText};

int ScanAndClean(const CommandLine& line, SystemServices& system, Console& console) {
    HeadlessConsole output(console, line.Quiet, line.JsonFile,
                           [&system] { return system.TickCount(); });
    const UtcTime started = system.CurrentUtcTime();
    ProgramState state;
    // The removal's message lists every item still in place, with its reason.
    ConsoleReporter report(output, state);
    ScanContext scan{state, system, system, system, system, report};
    ScanSystem(scan, {RegistryPart{}});
    if (line.Clean && state.SpywareCount > 0) {
        RemovalContext removal{state, system, system, system, system, QuorvexRemovalTexts(),
                               report};
        RemoveEveryFinding(removal);
    }
    auto writeReport = [&system](const std::string& path, std::string_view text) {
        return system.WriteReportFile(path, text);
    };
    auto writeJson = [&system](const std::string& path, std::string_view bytes) {
        return system.WriteBinaryFile(path, bytes);
    };
    return EndScan({state, report.ReportText(), started, line.Clean}, line, output, system,
                   writeReport, writeJson,
                   [&system](const std::string& file) { return system.LinkedFolderOnWay(file); });
}

} // namespace

int BadCommandLine(const std::string& error, const std::function<void(std::string_view)>& show) {
    return BadUsage(Voice, error, show);
}

int RunHeadless(const CommandLine& line, SystemServices& system, Console& console) {
    if (std::optional<int> answered = AnswerHelpOrVersion(line, Voice, console))
        return *answered;
    return GuardedRun(Voice, console, [&] {
        if (line.ListBackups)
            return ListBackupsTo(system, console);
        if (line.Restore)
            return RestoreTo(line.RestoreFolder, system, console);
        if (std::optional<int> refused =
                RefuseLinkedOutputs(line, Voice, console, [&system](const std::string& file) {
                    return system.LinkedFolderOnWay(file);
                }))
            return *refused;
        return ScanAndClean(line, system, console);
    });
}

} // namespace quorvex
