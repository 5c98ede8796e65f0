#pragma once
// What both programs do around a run without a window, in one place so that
// they behave alike: --help and --version answered, a bad usage and a
// failure inside the program said on standard error, outputs behind a folder
// link refused before the scan, and after it the exit code, the report file
// and the JSON. The same outcome gives the same exit code from both.
#include "commandline/Console.h"
#include "commandline/HeadlessConsole.h"
#include "commandline/JsonReport.h"
#include "commandline/SharedOptions.h"
#include "engine/core/ProgramState.h"
#include "engine/core/SystemServices.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvex {

// How a program speaks of itself on its command line; each keeps the words
// its users and their scripts know.
struct ProgramVoice {
    std::string_view Name;           // "quorvex.exe": begins the --version line
    std::string_view VersionLineEnd; // after the version
    std::string_view UsagePrefix;    // before what was wrong with the arguments: "quorvex: "
    std::string_view RefusalPrefix;  // before a message that stops the run
    std::string_view FailurePrefix;  // before a failure inside the program: "Quorvex failed: "
    std::string (*Usage)();          // the text of --help
};

// What was wrong with the arguments, then the usage, through show (standard
// error, or a box where there is no console); exit code 2.
int BadUsage(const ProgramVoice& voice, const std::string& error,
             const std::function<void(std::string_view)>& show);

// --help or --version: its text on standard output, exit code 0. nullopt
// when neither was asked.
std::optional<int> AnswerHelpOrVersion(const SharedOptions& options, const ProgramVoice& voice,
                                       Console& console);

// What run returns; should it throw, exit code 2 and what went wrong on
// standard error.
int GuardedRun(const ProgramVoice& voice, Console& console, const std::function<int()>& run);

// The folder link on the way to a file, empty when there is none.
using LinkedFolderLookup = std::function<std::string(const std::string& file)>;

// Before a scan: a file it is to write that lies behind a folder link stops
// the run, with one message on standard error and exit code 2.
std::optional<int> RefuseLinkedOutputs(const SharedOptions& options, const ProgramVoice& voice,
                                       Console& console,
                                       const LinkedFolderLookup& linkedFolderOnWay);

// Writes bytes to the file at path: done, or why not.
using OutputWriter = std::function<ChangeResult(const std::string& path, std::string_view bytes)>;

// What a scan, and the removal after it, hand to the end of the run.
struct FinishedScan {
    const ProgramState& State;
    std::string_view Report; // the log as the report holds it
    UtcTime Started;
    bool Clean = false;                                // the findings were to be removed
    const ScannedInstallation* Installation = nullptr; // quorvex-offline tells it in the JSON
};

// The end of a scan: the status line goes, then the report and the JSON are
// written when asked (the JSON with the exit code). The exit code: 0 nothing
// found; 1 found (with clean: and all removed); 2 the removal stopped before
// anything went, as the backup could not be kept safely, or a file was not
// written (said on standard error, with the link on its way where one
// stopped it); 3 found, and something is still there.
// The clock gives the JSON the machine's name and the time the run finished.
int EndScan(const FinishedScan& scan, const SharedOptions& options, HeadlessConsole& output,
            ClockServices& clock, const OutputWriter& writeReport, const OutputWriter& writeJson,
            const LinkedFolderLookup& linkedFolderOnWay);

} // namespace quorvex
