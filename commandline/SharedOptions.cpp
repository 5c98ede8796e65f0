#include "commandline/SharedOptions.h"

#include <algorithm>
#include <charconv>

namespace quorvex {

namespace {

// Each action by its option, for the messages that list them.
struct ActionName {
    RunAction Action;
    std::string_view Name;
};

constexpr ActionName Actions[] = {
    {RunAction::Scan, "--scan"},
    {RunAction::Clean, "--clean"},
    {RunAction::Restore, "--restore"},
    {RunAction::ListBackups, "--list-backups"},
    {RunAction::DeleteBackup, "--delete-backup"},
    {RunAction::DeleteOldBackups, "--delete-backups-older-than"},
    {RunAction::CheckRules, "--check-rules"},
};

// The options that go with some actions only; --quiet, --help and --version
// go with every one.
struct OptionRule {
    std::string_view Name;
    bool (*Given)(const SharedOptions&);
    std::vector<RunAction> GoesWith;
};

const OptionRule Rules[] = {
    {"--report",
     [](const SharedOptions& o) { return o.ReportFile.has_value(); },
     {RunAction::Scan, RunAction::Clean}},
    {"--json",
     [](const SharedOptions& o) { return o.JsonFile.has_value(); },
     {RunAction::Scan, RunAction::Clean}},
    {"--only", [](const SharedOptions& o) { return !o.OnlyItems.empty(); }, {RunAction::Restore}},
    {"--rules",
     [](const SharedOptions& o) { return !o.RulesFiles.empty(); },
     {RunAction::Scan, RunAction::Clean}},
};

std::string_view NameOf(RunAction action) {
    return std::find_if(std::begin(Actions), std::end(Actions),
                        [action](const ActionName& a) { return a.Action == action; })
        ->Name;
}

// "--scan, --clean or --restore"
std::string Listed(const std::vector<RunAction>& actions, std::string_view last) {
    std::string text;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (i > 0)
            text += i + 1 == actions.size() ? last : std::string_view(", ");
        text += NameOf(actions[i]);
    }
    return text;
}

std::vector<RunAction> EveryAction() {
    std::vector<RunAction> every;
    for (const ActionName& action : Actions)
        every.push_back(action.Action);
    return every;
}

// Filled greedily: each line takes as many words as fit in width.
std::string LaidOut(std::string_view text, std::size_t width) {
    std::string laidOut, line;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, end - start);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            laidOut += line + "\r\n";
            line.clear();
        }
        if (!line.empty())
            line += ' ';
        line += word;
        start = end + 1;
    }
    return laidOut + line + "\r\n";
}

} // namespace

std::vector<ArgumentOption> SharedOptionTable(SharedOptions& options, RestoreFolderPlace place) {
    using Option = ArgumentOption;
    // Each action as it is named; CheckActionAndOptions chooses among them.
    auto named = [&options](RunAction action) { options.ActionsNamed.push_back(action); };
    return {
        Option::Flag({"--help", "-h"}, [&options] { options.Help = true; }),
        Option::Flag({"--version"}, [&options] { options.Version = true; }),
        Option::WithValue("--report", "--report needs a file name",
                          [&options](const std::string& file) { options.ReportFile = file; }),
        Option::WithValue("--json", "--json needs a file name, or - for standard output",
                          [&options](const std::string& file) { options.JsonFile = file; }),
        Option::Flag({"--quiet"}, [&options] { options.Quiet = true; }),
        Option::WithValue(
            "--only", "--only needs an item of the backup, as --list-backups names it",
            [&options](const std::string& item) { options.OnlyItems.push_back(item); }),
        Option::Flag({"--scan"}, [named] { named(RunAction::Scan); }),
        Option::Flag({"--clean"}, [named] { named(RunAction::Clean); }),
        place == RestoreFolderPlace::AfterTheOption
            ? Option::WithValueIfGiven("--restore",
                                       [&options, named](const std::string& folder) {
                                           named(RunAction::Restore);
                                           options.RestoreFolder = folder;
                                       })
            : Option::Flag({"--restore"}, [named] { named(RunAction::Restore); }),
        Option::Flag({"--list-backups"}, [named] { named(RunAction::ListBackups); }),
        Option::WithValue("--delete-backup", "--delete-backup needs a backup's folder",
                          [&options, named](const std::string& folder) {
                              named(RunAction::DeleteBackup);
                              options.DeleteFolder = folder;
                          }),
        Option::WithValue("--delete-backups-older-than",
                          "--delete-backups-older-than needs a number of days",
                          [&options, named](const std::string& days) {
                              named(RunAction::DeleteOldBackups);
                              options.OlderThanText = days;
                          }),
        Option::WithValue(
            "--rules", "--rules needs a catalogue file",
            [&options](const std::string& file) { options.RulesFiles.push_back(file); }),
        Option::WithValue("--check-rules", "--check-rules needs a catalogue file",
                          [&options, named](const std::string& file) {
                              named(RunAction::CheckRules);
                              options.CheckRulesFile = file;
                          }),
    };
}

std::optional<std::string> CheckActionAndOptions(SharedOptions& options,
                                                 std::optional<RunAction> whenNoneNamed) {
    if (options.Help || options.Version)
        return std::nullopt;
    std::vector<RunAction> named = options.ActionsNamed;
    std::sort(named.begin(), named.end());
    if (named == std::vector{RunAction::Scan, RunAction::Clean})
        named = {RunAction::Clean};
    if (named.empty() && !whenNoneNamed)
        return Listed(EveryAction(), " or ") + " is missing";
    if (named.size() > 1)
        return "one of " + Listed(EveryAction(), " and ") + " only";
    options.Action = named.empty() ? *whenNoneNamed : named.front();
    if (options.Action == RunAction::DeleteOldBackups) {
        const std::string& days = options.OlderThanText;
        const auto read =
            std::from_chars(days.data(), days.data() + days.size(), options.OlderThanDays);
        if (read.ec != std::errc() || read.ptr != days.data() + days.size() ||
            options.OlderThanDays < 0)
            return "--delete-backups-older-than needs a whole number of days, 0 or more: " + days;
    }
    for (const OptionRule& rule : Rules) {
        if (rule.Given(options) && std::find(rule.GoesWith.begin(), rule.GoesWith.end(),
                                             options.Action) == rule.GoesWith.end())
            return std::string(rule.Name) + " goes with " + Listed(rule.GoesWith, " or ");
    }
    return std::nullopt;
}

std::string BackupOptionsHelp(std::string_view backupWord) {
    return "  --list-backups  list the backups with their dates and items\r\n"
           "  --only ITEM     with --restore: put back only this item, named as\r\n"
           "                  --list-backups names it (give --only for each one)\r\n"
           "  --delete-backup " +
           std::string(backupWord) +
           "\r\n"
           "                  delete a backup of the backup folder; it can no longer\r\n"
           "                  be put back\r\n"
           "  --delete-backups-older-than DAYS\r\n"
           "                  delete every backup made more than DAYS days ago (the\r\n"
           "                  date its name gives), but never the newest one\r\n";
}

std::string OutputOptionsHelp(std::string_view statusShownOn) {
    return "  --report FILE   also save the scan log to FILE\r\n"
           "  --json FILE     also write the findings to FILE as JSON; with - instead of\r\n"
           "                  FILE, standard output carries the JSON and nothing else\r\n"
           "  --quiet         no status line on the " +
           std::string(statusShownOn) + " while the scan runs\r\n";
}

std::string InformationOptionsHelp() {
    return "  --help          show this text\r\n"
           "  --version       show the program's version\r\n";
}

std::string RulesOptionsHelp() {
    return "  --rules FILE    also apply the detection rules of the catalogue FILE (give\r\n"
           "                  --rules for each one); see docs/rules.md\r\n"
           "  --check-rules FILE\r\n"
           "                  read the catalogue FILE, say what it holds or what is wrong\r\n"
           "                  with it (exit 0 or 2), and change nothing\r\n";
}

std::string ExitCodesHelp(const ExitCodeWords& words) {
    return "Exit codes: 0 nothing found, 1 spyware found (with --clean: and removed),\r\n" +
           LaidOut("2 " + std::string(words.Failures) +
                       ", 3 spyware found and something could not be removed" +
                       std::string(words.StillThere) +
                       ". --restore: 0 all put back, 3 something was skipped because it "
                       "exists, 2 no backup to restore. Deleting backups: 0 deleted, 3 "
                       "something stayed, 2 refused.",
                   words.Width);
}

} // namespace quorvex
