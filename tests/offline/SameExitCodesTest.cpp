// The two programs end a run alike: the same outcome gives the same exit
// code from quorvex.exe (against the fakes) and from quorvex-offline (on an
// installation built on disk), so one script reads both.
#include "fakes/FakeSystem.h"
#include "offline/support/FixtureInstallation.h"
#include "offline/support/TempFolder.h"
#include "programs/quorvex-offline/OfflineCommandLine.h"
#include "programs/quorvex/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorvex::offline::fixtures {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// What the machine holds before the run.
struct Machine {
    int Findings = 0;             // a known file planted in that many folders
    bool UntrustedBackup = false; // the backup's folder is a link
};

// In a case's arguments, these stand for each program's own file names.
constexpr std::string_view UnwritableFile = "{a file that cannot be written}";
constexpr std::string_view FileBehindALink = "{a file behind a folder link}";

struct Places {
    std::string Unwritable;
    std::string BehindALink;
};

Args WithPlaces(Args args, const Places& places) {
    for (std::string& arg : args) {
        if (arg == UnwritableFile)
            arg = places.Unwritable;
        else if (arg == FileBehindALink)
            arg = places.BehindALink;
    }
    return args;
}

struct ProgramRun {
    int ExitCode = -1;
    std::string Err;
};

Console Capturing(ProgramRun& run) {
    auto ignore = [](std::string_view) {};
    return {ignore, [&run](std::string_view text) { run.Err += text; }, ignore};
}

ProgramRun QuorvexExe(const Machine& machine, const Args& args) {
    fakes::FakeSystem sys;
    sys.AddProcess("C:\\WINDOWS\\EXPLORER.EXE");
    sys.Files.AddFolder("C:\\WINDOWS\\SYSTEM");
    for (int i = 0; i < machine.Findings; ++i)
        sys.Files.AddFile("C:\\Planted\\" + std::to_string(i) + "\\tsad.dll");
    if (machine.UntrustedBackup)
        sys.Files.AddFolder("C:\\ProgramData\\Quorvex", AttrReparsePoint);
    sys.UnwritableFolders = {"C:\\Locked"};
    sys.Files.AddFolder("C:\\Users\\Public\\rdir", AttrReparsePoint);

    ProgramRun run;
    Console console = Capturing(run);
    ParsedCommandLine parsed =
        ParseCommandLine(WithPlaces(args, {"C:\\Locked\\r.txt", "C:\\Users\\Public\\rdir\\r.txt"}));
    run.ExitCode = parsed.Line ? RunHeadless(*parsed.Line, sys, console)
                               : BadCommandLine(parsed.Error, console.Err);
    return run;
}

ProgramRun QuorvexOffline(const Machine& machine, const Args& args) {
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    const std::string elsewhere = folder.Path() + "/elsewhere";
    fs::create_directory(elsewhere);
    {
        FixtureInstallation installation(drive, WindowsKind::Windows10);
        for (int i = 0; i < machine.Findings; ++i)
            installation.File("Planted/" + std::to_string(i) + "/tsad.dll");
        if (machine.UntrustedBackup)
            installation.Link("ProgramData/Quorvex", elsewhere);
        installation.Commit();
    }
    fs::create_directory_symlink(elsewhere, folder.Path() + "/rdir");

    ProgramRun run;
    Console console = Capturing(run);
    Args withDrive =
        WithPlaces(args, {folder.Path() + "/missing/r.txt", folder.Path() + "/rdir/r.txt"});
    withDrive.push_back(drive);
    run.ExitCode = RunOfflineCommandLine(withDrive, console);
    return run;
}

TEST(BothPrograms, GiveTheSameExitCodeForTheSameOutcome) {
    const std::string unwritable(UnwritableFile), behindALink(FileBehindALink);
    struct Case {
        const char* Outcome;
        Machine Before;
        Args Options;
        int ExitCode;
        std::string Says = {}; // on standard error, from both
    } cases[] = {
        {"nothing found", {}, {"--scan"}, 0},
        {"found", {1}, {"--scan"}, 1},
        {"found and removed", {1}, {"--clean"}, 1},
        {"found and something still there: the findings past the table's end",
         {520},
         {"--clean"},
         3},
        {"the removal stopped before anything went: the backup cannot be trusted",
         {1, true},
         {"--clean"},
         2},
        {"a report that cannot be written", {1}, {"--scan", "--report", unwritable}, 2},
        {"a report behind a folder link", {1}, {"--clean", "--report", behindALink}, 2},
        {"an unknown option", {}, {"--scan", "--fast"}, 2},
        {"a catalogue that cannot be read", {1}, {"--clean", "--rules", unwritable}, 2},
        {"a scan and a restore",
         {},
         {"--scan", "--restore"},
         2,
         ": one of --scan, --clean, --restore, --list-backups, --delete-backup, "
         "--delete-backups-older-than and --check-rules only\r\n"},
        {"a restore and a JSON file",
         {},
         {"--restore", "--json", "f.json"},
         2,
         ": --json goes with --scan or --clean\r\n"},
        {"a restore and the backups listed",
         {},
         {"--restore", "--list-backups"},
         2,
         ": one of --scan, --clean, --restore, --list-backups, --delete-backup, "
         "--delete-backups-older-than and --check-rules only\r\n"},
        {"no backup to restore", {}, {"--restore"}, 2},
        {"no backup to delete", {}, {"--delete-backup", "2026-12-13 19.30.05"}, 2},
        {"no backup old enough to delete", {}, {"--delete-backups-older-than", "30"}, 0},
        {"days that are no number",
         {},
         {"--delete-backups-older-than", "30d"},
         2,
         ": --delete-backups-older-than needs a whole number of days, 0 or more: 30d\r\n"},
        {"an item to put back without a restore",
         {},
         {"--scan", "--only", "C:\\x.dll"},
         2,
         ": --only goes with --restore\r\n"},
        {"the backups listed", {}, {"--list-backups"}, 0},
        {"--help", {1}, {"--help"}, 0},
        {"--version", {1}, {"--version"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Outcome);
        const ProgramRun exe = QuorvexExe(c.Before, c.Options);
        const ProgramRun offline = QuorvexOffline(c.Before, c.Options);
        EXPECT_EQ(exe.ExitCode, c.ExitCode) << "quorvex.exe: " << exe.Err;
        EXPECT_EQ(offline.ExitCode, c.ExitCode) << "quorvex-offline: " << offline.Err;
        if (c.Says.empty())
            continue;
        // After the program's name, before the usage.
        EXPECT_EQ(exe.Err.find(c.Says), exe.Err.find(':')) << exe.Err;
        EXPECT_EQ(offline.Err.find(c.Says), offline.Err.find(':')) << offline.Err;
    }
}

} // namespace
} // namespace quorvex::offline::fixtures
