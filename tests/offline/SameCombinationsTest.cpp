// The two command lines take the same combinations: every action with every
// option, before and after it, accepted by both or refused by both with the
// same words. quorvex-offline gets its Windows folder after the rest.
#include "programs/quorvex-offline/OfflineCommandLine.h"
#include "programs/quorvex/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvex::offline::fixtures {
namespace {

using Args = std::vector<std::string>;

// What a program made of its arguments: the error, or the action chosen and
// the options that stayed.
struct Reading {
    std::string Error;
    RunAction Action = RunAction::Scan;
    bool Help = false, Version = false, Quiet = false;
    std::optional<std::string> Report, Json;
    std::string RestoreFolder;
    std::vector<std::string> Only;
    std::string DeleteFolder;
    int OlderThanDays = 0;
    std::vector<std::string> Rules;
    std::string CheckRules;

    bool operator==(const Reading&) const = default;
};

void PrintTo(const Reading& r, std::ostream* os) {
    *os << (r.Error.empty() ? "action " + std::to_string(static_cast<int>(r.Action)) + " folder '" +
                                  r.RestoreFolder + "'"
                            : "error '" + r.Error + "'");
}

Reading Refused(const std::string& error) {
    Reading reading;
    reading.Error = error;
    return reading;
}

Reading ReadingOf(const std::optional<SharedOptions>& line, const std::string& error) {
    if (!line)
        return Refused(error);
    return {{},
            line->Action,
            line->Help,
            line->Version,
            line->Quiet,
            line->ReportFile,
            line->JsonFile,
            line->RestoreFolder,
            line->OnlyItems,
            line->DeleteFolder,
            line->OlderThanDays,
            line->RulesFiles,
            line->CheckRulesFile};
}

Reading QuorvexExe(const Args& args) {
    ParsedCommandLine parsed = ParseCommandLine(args);
    return ReadingOf(parsed.Line, parsed.Error);
}

// A catalogue is checked without a Windows folder.
Reading QuorvexOffline(Args args) {
    const bool checksRules = std::find(args.begin(), args.end(), "--check-rules") != args.end();
    if (!checksRules)
        args.push_back("/mnt/win");
    ParsedOfflineCommandLine parsed = ParseOfflineCommandLine(args);
    if (parsed.Line && !parsed.Line->Help && !parsed.Line->Version && !checksRules) {
        EXPECT_EQ(parsed.Line->WindowsRoot, "/mnt/win");
    }
    return ReadingOf(parsed.Line, parsed.Error);
}

struct Action {
    Args Named;
    RunAction Chosen;
};

struct Option {
    Args Given;
    std::vector<RunAction> GoesWith;
    std::string Refusal; // when it meets an action it does not go with
    bool NamesAnAction = false;
};

TEST(BothCommandLines, TakeEveryActionWithTheSameOptions) {
    using enum RunAction;
    const std::vector<RunAction> every{
        Scan, Clean, Restore, ListBackups, DeleteBackup, DeleteOldBackups, CheckRules};
    const std::string oneAction =
        "one of --scan, --clean, --restore, --list-backups, --delete-backup, "
        "--delete-backups-older-than and --check-rules only";
    const Action actions[] = {
        {{"--scan"}, Scan},
        {{"--clean"}, Clean},
        {{"--restore"}, Restore},
        {{"--restore", "B"}, Restore},
        {{"--list-backups"}, ListBackups},
        {{"--delete-backup", "B"}, DeleteBackup},
        {{"--delete-backups-older-than", "30"}, DeleteOldBackups},
        {{"--check-rules", "c.rules"}, CheckRules},
    };
    const Option options[] = {
        {{"--report", "r.txt"}, {Scan, Clean}, "--report goes with --scan or --clean"},
        {{"--json", "f.json"}, {Scan, Clean}, "--json goes with --scan or --clean"},
        {{"--json", "-"}, {Scan, Clean}, "--json goes with --scan or --clean"},
        {{"--only", "C:\\x.dll"}, {Restore}, "--only goes with --restore"},
        {{"--rules", "a.rules"}, {Scan, Clean}, "--rules goes with --scan or --clean"},
        {{"--quiet"}, every, ""},
        {{"--help"}, every, ""},
        {{"--version"}, every, ""},
        // --clean scans first: --scan beside it asks for nothing more.
        {{"--scan"}, {Clean}, oneAction, true},
        {{"--clean"}, {Scan}, oneAction, true},
        {{"--restore"}, {}, oneAction, true},
        {{"--list-backups"}, {}, oneAction, true},
    };
    for (const Action& action : actions) {
        for (const Option& option : options) {
            const bool goes = std::find(option.GoesWith.begin(), option.GoesWith.end(),
                                        action.Chosen) != option.GoesWith.end();
            Reading expected;
            if (option.Given == Args{"--help"} || option.Given == Args{"--version"}) {
                expected.Help = option.Given[0] == "--help";
                expected.Version = !expected.Help;
                // Answered before any action: none is chosen.
            } else if (goes) {
                expected.Action = option.NamesAnAction ? Clean : action.Chosen;
                expected.Quiet = option.Given[0] == "--quiet";
                if (option.Given[0] == "--report")
                    expected.Report = option.Given[1];
                if (option.Given[0] == "--json")
                    expected.Json = option.Given[1];
                if (option.Given[0] == "--only")
                    expected.Only = {option.Given[1]};
                if (option.Given[0] == "--rules")
                    expected.Rules = {option.Given[1]};
                if (action.Chosen == CheckRules)
                    expected.CheckRules = action.Named[1];
                if (action.Chosen == Restore && action.Named.size() == 2)
                    expected.RestoreFolder = action.Named[1];
                if (action.Chosen == DeleteBackup)
                    expected.DeleteFolder = action.Named[1];
                if (action.Chosen == DeleteOldBackups)
                    expected.OlderThanDays = 30;
            } else {
                expected = Refused(option.Refusal);
            }
            for (bool optionFirst : {false, true}) {
                Args args = optionFirst ? option.Given : action.Named;
                for (const std::string& arg : optionFirst ? action.Named : option.Given)
                    args.push_back(arg);
                SCOPED_TRACE(::testing::PrintToString(args));
                Reading exe = QuorvexExe(args);
                Reading offline = QuorvexOffline(args);
                if (expected.Help || expected.Version) {
                    // What else was read does not matter.
                    EXPECT_EQ(exe.Help, expected.Help);
                    EXPECT_EQ(exe.Version, expected.Version);
                    EXPECT_TRUE(exe.Error.empty()) << exe.Error;
                    EXPECT_EQ(offline.Help, expected.Help);
                    EXPECT_EQ(offline.Version, expected.Version);
                    EXPECT_TRUE(offline.Error.empty()) << offline.Error;
                    continue;
                }
                EXPECT_EQ(exe, expected) << "quorvex.exe";
                EXPECT_EQ(offline, expected) << "quorvex-offline";
            }
        }
    }
}

// Options without an action: quorvex.exe scans (without any argument it is
// the window); quorvex-offline must be told.
TEST(BothCommandLines, DifferOnlyInTheActionTakenWhenNoneIsNamed) {
    Reading scan;
    scan.Quiet = true;
    EXPECT_EQ(QuorvexExe({"--quiet"}), scan);
    EXPECT_EQ(QuorvexOffline({"--quiet"}).Error,
              "--scan, --clean, --restore, --list-backups, --delete-backup, "
              "--delete-backups-older-than or --check-rules is missing");
}

// An option right after --restore is that option, not the backup's folder.
TEST(BothCommandLines, ReadAnOptionAfterRestoreAsTheOption) {
    EXPECT_TRUE(QuorvexExe({"--restore", "-h"}).Help);
    EXPECT_TRUE(QuorvexExe({"--restore", "/?"}).Help);
    EXPECT_TRUE(QuorvexOffline({"--restore", "-h"}).Help);
}

} // namespace
} // namespace quorvex::offline::fixtures
