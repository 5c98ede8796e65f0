#include "commandline/HeadlessRun.h"

#include "commandline/Version.h"
#include "engine/core/OutputFiles.h"
#include "engine/removal/Removal.h"

#include <exception>

namespace quorvex {

namespace {

// 0 nothing found; 1 found (with clean: and all removed); 2 the removal
// stopped before anything went; 3 found, and something is still there.
int ScanExitCode(const ProgramState& state, bool clean) {
    if (state.FindingCount == 0)
        return ExitNothingFound;
    if (!state.LastRemoval.Refusal.empty())
        return ExitFailure; // nothing was removed: the backup could not be kept safely
    // Findings past the table's end were logged only, never removed.
    if (clean && (ItemsLeft(state.LastRemoval) > 0 || state.FindingsTableFull))
        return ExitRestartNeeded;
    return ExitFound;
}

std::optional<int> AnswerHelpOrVersion(const SharedOptions& options, const ProgramVoice& voice,
                                       Console& console) {
    if (options.Help) {
        console.Out(voice.Usage());
        return ExitNothingFound;
    }
    if (options.Version) {
        console.Out(VersionLine(voice.Name) + std::string(voice.VersionLineEnd));
        return ExitNothingFound;
    }
    return std::nullopt;
}

// A file the scan is to write that lies behind a folder link stops the run
// before it scans, with one message on standard error.
std::optional<int> RefuseLinkedOutputs(const SharedOptions& options, const ProgramVoice& voice,
                                       HeadlessProgram& program, Console& console) {
    for (const std::optional<std::string>& file : {options.ReportFile, options.JsonFile}) {
        if (!file || *file == HeadlessConsole::StandardOutput)
            continue;
        if (const std::string folder = program.LinkedFolderOnWay(*file); !folder.empty()) {
            console.Err(std::string(voice.RefusalPrefix) + LinkedFolderMessage(*file, folder) +
                        "\r\n");
            return ExitFailure;
        }
    }
    return std::nullopt;
}

// The scan, then the end: the status line goes, the warnings are said, the
// report and the JSON (with the exit code) are written when asked, and a
// file not written is a failure, said with the link on its way where one
// stopped it.
int ScanAndEnd(const SharedOptions& options, const ScanRules& rules, HeadlessProgram& program,
               Console& console) {
    ClockServices& clock = program.System();
    HeadlessConsole output(console, options.Quiet, options.JsonFile,
                           [&clock] { return clock.TickCount(); });
    const UtcTime started = clock.CurrentUtcTime();
    const bool clean = options.Action == RunAction::Clean;
    const FinishedScan scan = program.Scan(options, rules, output, clean);
    output.ClearStatus();
    for (const std::string& warning : scan.Warnings)
        output.Error(warning + "\r\n");
    int code = ScanExitCode(scan.State, clean);
    auto told = [&](const std::string& file, const ChangeResult& written) {
        if (written)
            return;
        output.Error(OutputFailureMessage(file, program.LinkedFolderOnWay(file), written) + "\r\n");
        code = ExitFailure;
    };
    if (options.ReportFile)
        told(*options.ReportFile, program.WriteReport(*options.ReportFile, scan.Report));
    if (options.JsonFile) {
        const RunFacts facts{clock.ComputerName(), started, clock.CurrentUtcTime(), code, clean};
        const ScannedInstallation* installation = scan.Installation ? &*scan.Installation : nullptr;
        told(*options.JsonFile,
             output.WriteJson(FindingsJson(scan.State, facts, rules, installation),
                              [&program](const std::string& path, std::string_view bytes) {
                                  return program.WriteJson(path, bytes);
                              }));
    }
    return code;
}

int RunCommand(const SharedOptions& options, const ProgramVoice& voice, HeadlessProgram& program,
               Console& console) {
    if (std::optional<int> refused = RefuseLinkedOutputs(options, voice, program, console))
        return *refused;
    // A catalogue is checked before anything is made ready: it needs no
    // installation.
    if (options.Action == RunAction::CheckRules)
        return CheckRulesTo(options.CheckRulesFile,
                            program.ReadCatalogueFile(options.CheckRulesFile, false),
                            voice.RefusalPrefix, console);
    // Every catalogue read before anything is opened for the scan: one not
    // used stops the run with nothing changed.
    CombinedCatalogue catalogues;
    if (options.Action == RunAction::Scan || options.Action == RunAction::Clean) {
        std::vector<FoundCatalogue> found = program.HandedOutCatalogues(console);
        for (const std::string& path : options.RulesFiles)
            found.push_back({path, program.ReadCatalogueFile(path, true)});
        if (!AddCatalogues(catalogues, found, voice.RefusalPrefix, console))
            return ExitFailure;
    }
    if (std::optional<int> stopped = program.Prepare(options, console))
        return *stopped;
    SystemServices& system = program.System();
    switch (options.Action) {
    case RunAction::ListBackups:
        return ListBackupsTo(system, console);
    case RunAction::Restore: {
        const std::optional<std::string> folder =
            program.BackupFolder(options.RestoreFolder, BackupChange::Restore, console);
        return folder ? RestoreTo(*folder, options.OnlyItems, system, console) : ExitFailure;
    }
    case RunAction::DeleteBackup: {
        const std::optional<std::string> folder =
            program.BackupFolder(options.DeleteFolder, BackupChange::Delete, console);
        return folder ? DeleteBackupTo(*folder, system, console) : ExitFailure;
    }
    case RunAction::DeleteOldBackups:
        return DeleteBackupsOlderThanTo(options.OlderThanDays, system, console);
    case RunAction::Scan:
    case RunAction::Clean:
    case RunAction::CheckRules: // answered above: it needs nothing made ready
        break;
    }
    return ScanAndEnd(options, ScanRules(catalogues), program, console);
}

} // namespace

int BadUsage(const ProgramVoice& voice, const std::string& error,
             const std::function<void(std::string_view)>& show) {
    show(std::string(voice.UsagePrefix) + error + "\r\n\r\n" + voice.Usage());
    return ExitFailure;
}

int RunWithoutWindow(const ProgramVoice& voice, const SharedOptions& options,
                     HeadlessProgram& program, Console& console) {
    if (std::optional<int> answered = AnswerHelpOrVersion(options, voice, console))
        return *answered;
    try {
        return RunCommand(options, voice, program, console);
    } catch (const std::exception& e) {
        console.Err(std::string(voice.FailurePrefix) + e.what() + "\r\n");
        return ExitFailure;
    }
}

} // namespace quorvex
