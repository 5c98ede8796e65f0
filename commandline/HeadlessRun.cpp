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
    if (state.SpywareCount == 0)
        return ExitNothingFound;
    if (!state.LastRemoval.Refusal.empty())
        return ExitFailure; // nothing was removed: the backup could not be kept safely
    // Findings past the table's end were logged only, never removed.
    if (clean && (ItemsLeft(state.LastRemoval) > 0 || state.SpywareTableFull))
        return ExitRestartNeeded;
    return ExitFound;
}

} // namespace

int BadUsage(const ProgramVoice& voice, const std::string& error,
             const std::function<void(std::string_view)>& show) {
    show(std::string(voice.UsagePrefix) + error + "\r\n\r\n" + voice.Usage());
    return ExitFailure;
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

int GuardedRun(const ProgramVoice& voice, Console& console, const std::function<int()>& run) {
    try {
        return run();
    } catch (const std::exception& e) {
        console.Err(std::string(voice.FailurePrefix) + e.what() + "\r\n");
        return ExitFailure;
    }
}

std::optional<int> RefuseLinkedOutputs(const SharedOptions& options, const ProgramVoice& voice,
                                       Console& console,
                                       const LinkedFolderLookup& linkedFolderOnWay) {
    for (const std::optional<std::string>& file : {options.ReportFile, options.JsonFile}) {
        if (!file || *file == HeadlessConsole::StandardOutput)
            continue;
        if (const std::string folder = linkedFolderOnWay(*file); !folder.empty()) {
            console.Err(std::string(voice.RefusalPrefix) + LinkedFolderMessage(*file, folder) +
                        "\r\n");
            return ExitFailure;
        }
    }
    return std::nullopt;
}

int EndScan(const FinishedScan& scan, const SharedOptions& options, HeadlessConsole& output,
            ClockServices& clock, const OutputWriter& writeReport, const OutputWriter& writeJson,
            const LinkedFolderLookup& linkedFolderOnWay) {
    output.ClearStatus();
    int code = ScanExitCode(scan.State, scan.Clean);
    auto told = [&](const std::string& file, const ChangeResult& written) {
        if (written)
            return;
        output.Error(OutputFailureMessage(file, linkedFolderOnWay(file), written) + "\r\n");
        code = ExitFailure;
    };
    if (options.ReportFile)
        told(*options.ReportFile, writeReport(*options.ReportFile, scan.Report));
    if (options.JsonFile) {
        const RunFacts facts{clock.ComputerName(), scan.Started, clock.CurrentUtcTime(), code,
                             scan.Clean};
        told(*options.JsonFile,
             output.WriteJson(FindingsJson(scan.State, facts, scan.Installation), writeJson));
    }
    return code;
}

} // namespace quorvex
