#pragma once
// The command line both programs take alike, read and explained in one
// place: the actions (--scan, --clean, --restore, --list-backups, the
// deletions of backups and --check-rules), which options go with which
// (--report, --json and --rules with a scan, --only with --restore;
// --quiet, --help and --version with any), and the help texts they share.
// Each program adds its own entries and words.
#include "commandline/ArgumentReader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

// What a run without a window does: one action, named once. --clean scans
// first, so --scan beside it asks for nothing more.
enum class RunAction {
    Scan,
    Clean,
    Restore,
    ListBackups,
    DeleteBackup,
    DeleteOldBackups,
    CheckRules
};

struct SharedOptions {
    bool Help = false;
    bool Version = false; // --version: the version line, nothing else
    std::optional<std::string> ReportFile;
    std::optional<std::string> JsonFile; // "-": standard output, which then holds only the JSON
    bool Quiet = false;                  // no status line while the scan runs
    RunAction Action = RunAction::Scan;  // set by CheckActionAndOptions
    std::string RestoreFolder;           // --restore: empty for the newest backup
    std::vector<std::string> OnlyItems;  // --only, once for each item: with --restore
    std::string DeleteFolder;            // --delete-backup
    int OlderThanDays = 0;               // --delete-backups-older-than
    std::string OlderThanText;           // as given, read by CheckActionAndOptions
    std::vector<std::string> RulesFiles; // --rules, once for each catalogue: with a scan
    std::string CheckRulesFile;          // --check-rules
    // The actions named, in order, as the table reads them.
    std::vector<RunAction> ActionsNamed;
};

// Where a program's --restore finds the backup to put back: right after it
// unless that starts with "--" (quorvex.exe --restore [FOLDER]), or among
// the program's own words (quorvex-offline --restore [BACKUP] WINDOWS_ROOT).
enum class RestoreFolderPlace { AfterTheOption, AmongTheWords };

// Their entries for a program's option table; they fill options.
std::vector<ArgumentOption> SharedOptionTable(SharedOptions& options, RestoreFolderPlace place);

// Once every argument is read: the action chosen (whenNoneNamed when the
// arguments name none; without it, one must be named), and each option
// given checked to go with it. What is wrong, or nullopt. --help and
// --version go with anything and are answered before any action.
std::optional<std::string> CheckActionAndOptions(SharedOptions& options,
                                                 std::optional<RunAction> whenNoneNamed);

// Their lines in the usage text for --list-backups, --only and the
// deletions of backups, where a program names a backup by backupWord
// ("FOLDER", "BACKUP").
std::string BackupOptionsHelp(std::string_view backupWord);
// Their lines in the usage text: what a scan writes besides its log
// (--report, --json, --quiet; statusShownOn is where the status line shows,
// "console" or "terminal"), and --help and --version.
std::string OutputOptionsHelp(std::string_view statusShownOn);
std::string InformationOptionsHelp();
// Their lines for --rules and --check-rules.
std::string RulesOptionsHelp();

// The exit codes as the usage text explains them, the same codes in both
// programs: a first line alike, then each program's own failures and what
// to do about an item still in place, laid out at the width its usage keeps.
struct ExitCodeWords {
    std::string_view Failures;   // after "2 ": "bad usage or a failure of the program"
    std::string_view StillThere; // after "could not be removed", may be empty
    std::size_t Width;           // the longest line after the first
};
std::string ExitCodesHelp(const ExitCodeWords& words);

} // namespace quorvex
