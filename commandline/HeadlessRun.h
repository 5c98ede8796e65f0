#pragma once
// A run without a window, in one order for both programs so that they
// behave alike: a bad usage said with the usage; --help and --version
// answered; the files the run is to write checked; what the command needs
// made ready; the scan (and the removal) with the catalogues added, the
// check of a catalogue or the backup command; and the end: the exit code, the report file and the
// JSON. A failure inside the program is said on standard error. The same outcome gives the same
// exit code from both. Each program gives its words (ProgramVoice) and its steps (HeadlessProgram).
#include "commandline/BackupCommands.h"
#include "commandline/CatalogueCommands.h"
#include "commandline/Console.h"
#include "commandline/HeadlessConsole.h"
#include "commandline/JsonReport.h"
#include "commandline/SharedOptions.h"
#include "engine/core/ProgramState.h"
#include "engine/core/SystemServices.h"
#include "engine/scan/ScanRules.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// What a scan, and the removal after it, hand to the end of the run.
struct FinishedScan {
    ProgramState State;
    std::string Report; // the log as the report holds it
    // quorvex-offline tells the installation in the JSON.
    std::optional<ScannedInstallation> Installation;
    // What the user should know besides the log, each a line for standard
    // error said once the status line is gone.
    std::vector<std::string> Warnings;
};

// A program's own part of each step, called in the run's order.
class HeadlessProgram {
  public:
    virtual ~HeadlessProgram() = default;
    // The folder link on the way to a file the run is to write; empty when
    // there is none.
    virtual std::string LinkedFolderOnWay(const std::string& file) = 0;
    // Once the outputs are checked, before the command: what it needs made
    // ready. An exit code stops the run (the program said why on console).
    virtual std::optional<int> Prepare(const SharedOptions& options, Console& console) = 0;
    // What the backup commands work through, the ticks for the status line,
    // and the times and the machine's name for the JSON; ready once Prepare
    // is done.
    virtual SystemServices& System() = 0;
    // The backup folder a command was given (empty: the newest, to restore)
    // as System() names it: asked itself unless the program reads its
    // folders otherwise; nullopt when it is refused (said on console).
    virtual std::optional<std::string> BackupFolder(const std::string& asked, BackupChange,
                                                    Console&) {
        return asked;
    }
    // A catalogue file named by --rules or --check-rules; forUse: the scan
    // is to apply it, so one that others may change is refused.
    virtual CatalogueFile ReadCatalogueFile(const std::string& path, bool forUse) = 0;
    // The catalogues the machine hands every scan, before those of --rules;
    // a place it could not look in said on console.
    virtual std::vector<FoundCatalogue> HandedOutCatalogues(Console& console) = 0;
    // The scan applying rules, with clean the removal of every finding after
    // it; the log and the removal's messages through output.
    virtual FinishedScan Scan(const SharedOptions& options, const ScanRules& rules,
                              HeadlessConsole& output, bool clean) = 0;
    // Writes the report or the JSON's bytes: done, or why not.
    virtual ChangeResult WriteReport(const std::string& path, std::string_view text) = 0;
    virtual ChangeResult WriteJson(const std::string& path, std::string_view bytes) = 0;
};

// What was wrong with the arguments, then the usage, through show (standard
// error, or a box where there is no console); exit code 2.
int BadUsage(const ProgramVoice& voice, const std::string& error,
             const std::function<void(std::string_view)>& show);

// The run of options read and checked (CheckActionAndOptions); the exit
// code: 0 nothing found; 1 found (with --clean: and all removed); 2 the
// removal stopped before anything went, as the backup could not be kept
// safely, a file was not written, an output lies behind a folder link, a
// catalogue is not used, or another failure (said on standard error); 3 found, and something is
// still there. The backup commands give their own (BackupCommands).
int RunWithoutWindow(const ProgramVoice& voice, const SharedOptions& options,
                     HeadlessProgram& program, Console& console);

} // namespace quorvex
