// quorvex-offline's console as quorvex.exe's: the log streamed line by line,
// the status line only on a terminal and without --quiet, --version, and
// the options that go with a scan.
#include "commandline/Version.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/PlantedInstallations.h"
#include "offline/support/TempFolder.h"
#include "programs/quorvex-offline/OfflineCommandLine.h"
#include "programs/quorvex-offline/WindowsVersion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace quorvex::offline::fixtures {
namespace {

// Calls the parser and RunOffline directly, with a Console whose outputs are callbacks, so a test
// can see how output was split and can feign a terminal of a chosen width. RunOnConsole gathers
// the outcome here: OutPieces gets one element for each write to standard output, while Err joins
// its writes into one string. PlantedXp plants a Windows XP drive afresh for each test that scans;
// the tests of options and of the Windows version call their functions without a run.
struct ConsoleRun {
    std::vector<std::string> OutPieces;
    std::string Err;
    int ExitCode = -1;
};

// A run with standard error on a terminal errWidth columns wide (0: none).
ConsoleRun RunOnConsole(const std::vector<std::string>& args, int errWidth) {
    ConsoleRun run;
    // The same callback fills two places of Console, so text sent to either lands in OutPieces in
    // the order it was written.
    auto out = [&](std::string_view text) { run.OutPieces.emplace_back(text); };
    Console console{out, [&](std::string_view text) { run.Err += text; }, out, false, errWidth};
    ParsedOfflineCommandLine parsed = ParseOfflineCommandLine(args);
    // The arguments must parse, since Line is dereferenced next. ASSERT_TRUE cannot stand here: it
    // needs a function that returns void.
    EXPECT_TRUE(parsed.Line) << parsed.Error;
    run.ExitCode = RunOffline(*parsed.Line, console);
    return run;
}

class PlantedXp : public ::testing::Test {
  protected:
    void SetUp() override {
        FillOutside(outside);
        FixtureInstallation xp(drive, WindowsKind::Xp);
        PlantWindowsXp(xp, outside);
    }
    // Must stay above drive and outside: members are initialised in the order they are declared,
    // and both paths are built from folder.
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    const std::string outside = folder.Path() + "/outside";
};

TEST_F(PlantedXp, TheLogComesOneLineAtATimeAndAddsUpToTheReport) {
    const std::string report = folder.Path() + "/report.txt";
    ConsoleRun run = RunOnConsole({"--scan", "--report", report, drive}, 0);
    EXPECT_EQ(run.ExitCode, 1);
    // Guards the loop below, which a run with hardly any output would pass without showing that
    // the log is streamed.
    ASSERT_GT(run.OutPieces.size(), 50u);
    std::string whole;
    for (const std::string& piece : run.OutPieces) {
        // The first line break must also be the end of the piece: "ab\r\n" has size 4 and its
        // break at 2. A piece holding two lines would have its first break earlier.
        EXPECT_EQ(piece.find("\r\n"), piece.size() - 2) << "not one line: " << piece;
        whole += piece;
    }
    EXPECT_EQ(whole, FileBytes(report));
}

TEST_F(PlantedXp, AStatusLineShowsOnlyOnATerminalAndWithoutQuiet) {
    struct Case {
        std::vector<std::string> Options;
        int ErrWidth;
        bool Status;
    } cases[] = {
        {{"--scan"}, 80, true},
        {{"--scan", "--quiet"}, 80, false},
        {{"--scan"}, 0, false},
        {{"--clean"}, 40, true},
    };
    const std::string warning = "quorvex-offline: warning: The profile C:\\Documents and "
                                "Settings\\Gone";
    for (const Case& c : cases) {
        std::vector<std::string> args = c.Options;
        args.push_back(drive);
        ConsoleRun run = RunOnConsole(args, c.ErrWidth);
        SCOPED_TRACE(::testing::PrintToString(args));
        std::string out;
        for (const std::string& piece : run.OutPieces)
            out += piece;
        EXPECT_EQ(out.find("folders walked"), std::string::npos);
        // Found at 0, the warning opens standard error, so it was written before the status line
        // was first drawn.
        EXPECT_EQ(run.Err.find(warning), 0u) << run.Err;
        // The text after the carriage return is 39 characters long, just what the width check
        // below allows at 40 columns: the --clean case finds it with no room left for the number.
        const bool status =
            run.Err.find("\rScanning bootdrive...  folders walked: ") != std::string::npos;
        EXPECT_EQ(status, c.Status) << run.Err;
        if (c.Status) {
            // The line fits the terminal and is wiped at the end.
            std::size_t start = run.Err.find('\r');
            // Measures each stretch between two carriage returns. It must be shorter than the
            // width, because a full row can wrap, and a carriage return would then go back only to
            // the start of the second row.
            for (std::size_t end; (end = run.Err.find('\r', start + 1)) != std::string::npos;
                 start = end)
                EXPECT_LT(end - start - 1, static_cast<std::size_t>(c.ErrWidth));
            EXPECT_EQ(run.Err.back(), '\r');
            // The last stretch must be blanks alone. In "\rabc\r   \r", of size 9, the search back
            // from 7 finds the return at 4, and the first character from 5 on that is no space is
            // the final return at 8.
            EXPECT_EQ(run.Err.find_first_not_of(' ', run.Err.rfind('\r', run.Err.size() - 2) + 1),
                      run.Err.size() - 1);
        }
    }
}

TEST(OfflineVersion, IsOneLineWithTheBuildsVersion) {
    ConsoleRun run = RunOnConsole({"--version"}, 80);
    EXPECT_EQ(run.ExitCode, 0);
    ASSERT_EQ(run.OutPieces.size(), 1u);
    EXPECT_EQ(run.OutPieces[0], "quorvex-offline " + std::string(ProgramVersion()) + "\n");
    // Even with a terminal 80 columns wide, no status line is drawn for --version.
    EXPECT_TRUE(run.Err.empty());
}

TEST(OfflineOptions, JsonAndQuietGoWithAScan) {
    struct Case {
        std::vector<std::string> Args;
        std::string Error; // empty: accepted
        // Stays nullopt where no JSON file is expected, which differs from an empty name: that one
        // is an error.
        std::optional<std::string> Json = {};
        bool Quiet = false;
    } cases[] = {
        {{"--scan", "--json", "f.json", "--quiet", "/mnt/a"}, "", "f.json", true},
        {{"--clean", "--json", "-", "/mnt/a"}, "", "-"},
        {{"--scan", "/mnt/a", "--json"}, "--json needs a file name, or - for standard output"},
        {{"--scan", "--json", "", "/mnt/a"}, "--json needs a file name, or - for standard output"},
        {{"--restore", "--json", "f.json", "/mnt/a"}, "--json goes with --scan or --clean"},
        {{"--list-backups", "--json", "-", "/mnt/a"}, "--json goes with --scan or --clean"},
        {{"--version", "--fast"}, "unknown argument: --fast"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Args));
        ParsedOfflineCommandLine parsed = ParseOfflineCommandLine(c.Args);
        EXPECT_EQ(parsed.Error, c.Error);
        // A refused command line has no Line to look into; its message was compared above.
        if (!parsed.Line)
            continue;
        EXPECT_EQ(parsed.Line->JsonFile, c.Json);
        EXPECT_EQ(parsed.Line->Quiet, c.Quiet);
    }
}

TEST(OfflineWindowsVersion, IsHowTheInstallationNamesItself) {
    struct Case {
        WindowsKind Kind;
        std::string Expected;
    } cases[] = {
        {WindowsKind::Xp, "Microsoft Windows XP 5.1.2600"},
        {WindowsKind::Vista64, "Windows Vista (TM) Business 6.0.6002"},
        // Not the "6.3" that CurrentVersion keeps for old programs.
        {WindowsKind::Windows10, "Windows 10 Pro 10.0.19045"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        FixtureInstallation installation(folder.Path(), c.Kind);
        // The hive is opened from its file below, so what was planted has to be written out first.
        installation.Commit();
        std::unique_ptr<Hive> software =
            Hive::Open(folder.Path() + "/" + installation.SoftwareHiveFile());
        ASSERT_TRUE(software);
        EXPECT_EQ(WindowsVersionText(*software), c.Expected);
    }
}

// Run as root on an analyst's machine: a report behind another user's
// folder link would land wherever the link leads.
TEST_F(PlantedXp, AFolderLinkOnTheWayToAnOutputStopsTheRunBeforeItScans) {
    const std::string linked = folder.Path() + "/rdir";
    const std::string target = folder.Path() + "/etc";
    std::filesystem::create_directory(target);
    std::filesystem::create_directory_symlink(target, linked);
    for (const char* action : {"--scan", "--clean"}) {
        SCOPED_TRACE(action);
        ConsoleRun run = RunOnConsole({action, "--report", linked + "/scan.txt", drive}, 0);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.OutPieces.empty()) << "nothing scanned";
        // An empty target shows that no report, not even an empty one, was created through the
        // link.
        EXPECT_TRUE(std::filesystem::is_empty(target));
        EXPECT_NE(run.Err.find("the folder " + linked + " on its way is a link"), std::string::npos)
            << run.Err;
        // One line in all: the message about the link leaves no room for the profile warning that
        // opens standard error when this drive is scanned, so the run ended before that.
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    }
}

} // namespace
} // namespace quorvex::offline::fixtures
