/*
 * Checks the command line from its parsing to the exit code: first a table of argument lists, then
 * whole runs without a window against a fake system. The Headless fixture parses the arguments and
 * passes them to RunHeadless with the fake and a console that appends to strings. A test first
 * prepares files, then runs, then compares the exit code, the texts and what the fake now holds.
 * FailingSystem makes one chosen service throw, and Screen replays console output so that the
 * status line is judged as a user would see it. The fixture's state outlasts a run, so tests that
 * run repeatedly clear the strings they look at again.
 */
#include "programs/quorvex/CommandLine.h"
#include "fakes/FakeSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include <stdexcept>

namespace quorvex {
namespace {

using Args = std::vector<std::string>;

// Only the empty list opens the window; even "--quiet" alone means a run without one. With
// "--scan" and "--clean" together the clean wins. An option that lacks its value is refused, and
// so is an empty name for the JSON file.
TEST(CommandLine, ParsesTheOptionsAndRefusesWhatItDoesNotKnow) {
    struct Case {
        Args args;
        bool ok;
        bool window, help, clean;
        std::optional<std::string> report;
        // The defaults here and for quiet let the rows that use neither leave them out.
        std::optional<std::string> json = {};
        bool quiet = false;
    } cases[] = {
        {{}, true, true, false, false, {}},
        {{"--scan"}, true, false, false, false, {}},
        {{"--clean"}, true, false, false, true, {}},
        {{"--scan", "--clean"}, true, false, false, true, {}},
        {{"--scan", "--report", "C:\\r.txt"}, true, false, false, false, "C:\\r.txt"},
        {{"--help"}, true, false, true, false, {}},
        {{"--report"}, false, false, false, false, {}},
        {{"--scan", "--fast"}, false, false, false, false, {}},
        {{"scan"}, false, false, false, false, {}},
        {{"--scan", "--json", "C:\\f.json", "--quiet"},
         true,
         false,
         false,
         false,
         {},
         "C:\\f.json",
         true},
        {{"--clean", "--json", "-"}, true, false, false, true, {}, "-"},
        {{"--quiet"}, true, false, false, false, {}, {}, true},
        {{"--scan", "--json"}, false, false, false, false, {}},
        {{"--scan", "--json", ""}, false, false, false, false, {}},
    };
    for (const Case& c : cases) {
        ParsedCommandLine parsed = ParseCommandLine(c.args);
        // Stops the test on a mismatch, because the checks below dereference parsed.Line. For a
        // refused line only the message is looked at, so the other columns of such a row mean
        // nothing.
        ASSERT_EQ(parsed.Line.has_value(), c.ok) << ::testing::PrintToString(c.args);
        if (!c.ok) {
            EXPECT_FALSE(parsed.Error.empty());
            continue;
        }
        EXPECT_EQ(parsed.Line->Window, c.window);
        EXPECT_EQ(parsed.Line->Help, c.help);
        EXPECT_EQ(parsed.Line->Action == RunAction::Clean, c.clean);
        EXPECT_EQ(parsed.Line->ReportFile, c.report);
        EXPECT_EQ(parsed.Line->JsonFile, c.json);
        EXPECT_EQ(parsed.Line->Quiet, c.quiet);
    }
}

struct Headless : ::testing::Test {
    fakes::FakeSystem sys;
    std::string out, err;
    // Kept apart from out, so a test can tell the JSON sent to standard output from the log.
    std::string outUtf8;
    Console console{[this](std::string_view t) { out += t; },
                    [this](std::string_view t) { err += t; },
                    [this](std::string_view t) { outUtf8 += t; }};

    // Dereferences the parsed line without a check, so the arguments must be ones that the parser
    // accepts.
    int Run(Args args) { return RunHeadless(*ParseCommandLine(args).Line, sys, console); }
    // One process and the system folder give a system without findings. A test adds what is to be
    // found, and without additions a scan exits with ExitNothingFound.
    void SetUp() override {
        sys.AddProcess("C:\\WINDOWS\\EXPLORER.EXE");
        sys.Files.AddFolder("C:\\WINDOWS\\SYSTEM");
    }
};

TEST_F(Headless, NothingFoundPrintsTheLogAndExitsWithZero) {
    EXPECT_EQ(Run({"--scan"}), ExitNothingFound);
    // rfind with position 0 can only match at the very start, so this is a test for a prefix. The
    // whole line can be compared because the fake's clock gives a fixed time.
    EXPECT_EQ(out.rfind("Started scan on 13.12.2026 at 19:30:05\r\n", 0), 0u);
    EXPECT_NE(out.find("references found on your system. :)\r\n"), std::string::npos);
    EXPECT_TRUE(err.empty());
    EXPECT_TRUE(sys.PlayedSounds.empty());
    // Find gives null when the key was never made. Both that and a key without the Version value
    // are accepted, and the order of the two conditions keeps the null from being used.
    auto* settings = sys.RegistryData.Find(RegRoot::CurrentUser, "Software\\Tarnwick\\Quorvex");
    EXPECT_TRUE(settings == nullptr || settings->FindValue("Version") == nullptr)
        << "a run without a window stores no settings";
}

TEST_F(Headless, FindingsGiveOneAndAreLeftAloneWithoutClean) {
    sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\tsad.dll");
    EXPECT_EQ(Run({"--scan", "--report", "C:\\r.txt"}), ExitFound);
    EXPECT_NE(sys.Files.Find("C:\\WINDOWS\\SYSTEM\\tsad.dll"), nullptr);
    EXPECT_TRUE(sys.PlayedSounds.empty()) << "no alarm without a window";
    // The report file holds exactly the text that went to standard output, so one check of its
    // content covers both.
    EXPECT_EQ(sys.WrittenFiles.at("C:\\r.txt"), out);
    EXPECT_NE(out.find("Conducent/Timesink file:C:\\WINDOWS\\SYSTEM\\tsad.dll\r\n"),
              std::string::npos);
}

TEST_F(Headless, CleanRemovesEverythingAndWritesTheResultBlock) {
    sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\tsad.dll");
    sys.Files.AddFolder("C:\\Temp\\Comet");
    // The code tells that something was found, even though all of it has been removed by the end
    // of the run.
    EXPECT_EQ(Run({"--clean"}), ExitFound);
    EXPECT_EQ(sys.Files.Find("C:\\WINDOWS\\SYSTEM\\tsad.dll"), nullptr);
    EXPECT_EQ(sys.Files.Find("C:\\Temp\\Comet"), nullptr);
    const std::string tail =
        "\r\nResult:\r\n=======\r\n\r\nYour System has been cleaned from any\r\n"
        "Aureate and Conducent\\TimeSink Spyware references.\r\n\r\n"
        "Removed items are saved in C:\\ProgramData\\Quorvex\\Backup\\2026-12-13 19.30.05\r\n"
        "To put them back, run: quorvex.exe --restore "
        "\"C:\\ProgramData\\Quorvex\\Backup\\2026-12-13 19.30.05\"\r\n";
    // Without this check a shorter output would make the subtraction below wrap around, as sizes
    // are unsigned, and substr would throw.
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    EXPECT_TRUE(err.empty());
}

TEST_F(Headless, AFileThatResistsGivesThreeAndIsNamedOnStandardError) {
    // The lock makes the removal fail, which turns the exit code from ExitFound into
    // ExitRestartNeeded.
    sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\tsad.dll").Locked = true;
    EXPECT_EQ(Run({"--clean"}), ExitRestartNeeded);
    EXPECT_NE(err.find("C:\\WINDOWS\\SYSTEM\\tsad.dll (TimeSink)"), std::string::npos);
    EXPECT_TRUE(sys.ErrorMessages.empty()) << "no message box";
}

// The table holds 512 findings; the rest are logged only and stay: the
// clean says so and is not reported as complete, and the next one removes them.
TEST_F(Headless, MoreFindingsThanTheTableHoldsGiveThreeAndTheNextCleanRemovesTheRest) {
    // Each file needs its own folder, since they all share one name. Of the 520 findings 512 fit
    // the table, so 8 files are left for the second clean and none for the scan after it.
    for (int i = 0; i < 520; ++i)
        sys.Files.AddFile("C:\\Many\\" + std::to_string(i) + "\\tsad.dll");
    EXPECT_EQ(Run({"--clean"}), ExitRestartNeeded);
    EXPECT_NE(out.find("The list of findings was full: the findings after the first 512 were "
                       "not removed. Another run will remove them.\r\n"),
              std::string::npos);
    // The message of success must be missing, although 512 files were in fact removed.
    EXPECT_EQ(out.find("Your System has been cleaned"), std::string::npos);
    out.clear();
    EXPECT_EQ(Run({"--clean"}), ExitFound);
    EXPECT_NE(out.find("Your System has been cleaned"), std::string::npos);
    EXPECT_EQ(Run({"--scan"}), ExitNothingFound);
}

TEST_F(Headless, AReportThatCannotBeWrittenIsAFailure) {
    sys.UnwritableFolders = {"C:\\Locked"};
    EXPECT_EQ(Run({"--scan", "--report", "C:\\Locked\\r.txt"}), ExitFailure);
    EXPECT_NE(err.find("C:\\Locked\\r.txt"), std::string::npos);
}

// A service that throws, as a failure inside the program would.
struct FailingSystem : fakes::FakeSystem {
    std::string Failing;
    // Throws only for the service named in Failing. The overrides call it before they hand over to
    // the fake, so a service that breaks has changed nothing.
    void FailIf(const char* service) {
        if (Failing == service)
            throw std::runtime_error(std::string(service) + " broke");
    }
    std::unique_ptr<ProcessSnapshot> CreateProcessSnapshot() override {
        FailIf("snapshot");
        return FakeSystem::CreateProcessSnapshot();
    }
    ChangeResult MovePath(std::string_view from, std::string_view to) override {
        FailIf("move"); // the removal moves a file into the backup
        return FakeSystem::MovePath(from, to);
    }
    ChangeResult WriteReportFile(std::string_view path, std::string_view text) override {
        FailIf("report");
        return FakeSystem::WriteReportFile(path, text);
    }
};

TEST(HeadlessFailure, AServiceThatThrowsGivesTwoAndSaysSoOnStandardError) {
    for (const char* service : {"snapshot", "move", "report"}) {
        FailingSystem sys;
        sys.Failing = service;
        // Without a finding there would be nothing to move into the backup, and the "move" case
        // would never throw. For the same reason the arguments ask for both a clean and a report.
        sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\tsad.dll");
        std::string out, err;
        Console console{[&](std::string_view t) { out += t; },
                        [&](std::string_view t) { err += t; },
                        [&](std::string_view t) { out += t; }};
        ParsedCommandLine parsed = ParseCommandLine({"--clean", "--report", "C:\\r.txt"});
        EXPECT_EQ(RunHeadless(*parsed.Line, sys, console), ExitFailure) << service;
        // Compares the whole text, so the failure is told once and nothing else goes to standard
        // error.
        EXPECT_EQ(err, "Quorvex failed: " + std::string(service) + " broke\r\n") << service;
    }
}

TEST_F(Headless, HelpExplainsTheOptionsAndScansNothing) {
    EXPECT_EQ(Run({"--help"}), ExitNothingFound);
    for (const char* word : {"--scan", "--clean", "--report", "--json", "--quiet", "Exit codes"})
        EXPECT_NE(out.find(word), std::string::npos) << word;
    EXPECT_TRUE(sys.Pauses.empty());
}

TEST_F(Headless, TheLogReachesStandardOutputWhileTheScanRuns) {
    sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\tsad.dll");
    // Stays empty if the walk never lists the Windows folder, which the ASSERT below tells apart
    // from a log that was still empty.
    std::optional<std::string> duringWalk;
    // Runs when the scan begins to list a folder, and copies what has reached standard output by
    // that moment.
    sys.OnFindFirst = [&](std::string_view pattern) {
        if (pattern == "C:\\WINDOWS\\*.*")
            duringWalk = out;
    };
    EXPECT_EQ(Run({"--scan", "--report", "C:\\r.txt"}), ExitFound);
    ASSERT_TRUE(duringWalk);
    // The heading of the running stage is already out, while the closing line of the scan is not.
    // Output held back until the end would fail the first of these checks.
    EXPECT_NE(
        duringWalk->find("Scanning bootdrive\r\n================\r\nsuspicious files found:\r\n"),
        std::string::npos);
    EXPECT_EQ(duringWalk->find("Scan complete"), std::string::npos);
    EXPECT_EQ(out, sys.WrittenFiles.at("C:\\r.txt")) << "what was streamed adds up to the report";
    EXPECT_TRUE(err.empty());
}

// What a console shows: a carriage return goes back to the line's start,
// later characters overwrite earlier ones.
struct Screen {
    // Begins with one empty line, so lines.back() is valid before anything is written.
    std::vector<std::string> lines{""};
    std::size_t column = 0;
    void Write(std::string_view text) {
        for (char c : text) {
            if (c == '\r') {
                column = 0;
            } else if (c == '\n') {
                // A line feed also goes back to the first column, so "\r\n" and "\n" end a line
                // alike.
                lines.emplace_back();
                column = 0;
            } else {
                std::string& line = lines.back();
                // Writing "abc", a carriage return and "X" leaves "Xbc": what is not overwritten
                // stays visible. A shorter status line therefore has to cover the rest of the
                // longer one with blanks. The column moves on by one with each character, so it is
                // never beyond the end of the line.
                if (column < line.size())
                    line[column] = c;
                else
                    line += c;
                ++column;
            }
        }
    }
    static std::string Trimmed(std::string line) {
        // For a line of blanks only, find_last_not_of gives npos, and npos + 1 wraps around to 0,
        // so the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        return line;
    }
    std::vector<std::string> TrimmedLines() const {
        std::vector<std::string> trimmed;
        for (const std::string& line : lines)
            trimmed.push_back(Trimmed(line));
        return trimmed;
    }
};

// The report as a console shows it, with the empty line the cursor stands on.
std::vector<std::string> ReportLines(std::string_view report) {
    // Sends the report through the same Screen and trimming as the live output, so the two can be
    // compared line by line.
    Screen screen;
    screen.Write(report);
    return screen.TrimmedLines();
}

TEST_F(Headless, OnAConsoleTheStatusLineFollowsTheScanAndLeavesTheLogIntact) {
    sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\tsad.dll");
    // Gives the walk a folder beneath others, at which the status line is captured further down.
    sys.Files.AddFolder("C:\\Program Files\\Tools\\Bin");
    sys.TickStep = 100; // every third update gets through
    Screen screen;
    std::vector<std::string> statusTexts;
    // Both streams write to one screen, as they do on a real console, so a status text that was
    // not wiped would show up inside a log line.
    console.Out = [&](std::string_view t) { out += t, screen.Write(t); };
    console.Err = [&](std::string_view t) {
        screen.Write(t);
        // Keeps only the status texts, without their first character and the padding, so that each
        // begins with the name of its stage.
        if (t.find("folders walked") != std::string_view::npos)
            statusTexts.push_back(Screen::Trimmed(std::string(t.substr(1))));
    };
    console.OutIsConsole = true;
    console.ErrConsoleWidth = 80;
    std::optional<std::string> shownDuringWalk;
    sys.OnFindFirst = [&](std::string_view pattern) {
        // The status line is the last one on the screen while the walk goes on, with the log lines
        // above it.
        if (pattern == "C:\\Program Files\\Tools\\Bin\\*.*")
            shownDuringWalk = screen.Trimmed(screen.lines.back());
    };

    EXPECT_EQ(Run({"--scan", "--report", "C:\\r.txt"}), ExitFound);

    // Equal only if the status was wiped before each log line and once more at the end; any
    // leftover character would show here.
    EXPECT_EQ(screen.TrimmedLines(), ReportLines(sys.WrittenFiles.at("C:\\r.txt")))
        << "log lines whole, the status line wiped at the end";
    EXPECT_EQ(out, sys.WrittenFiles.at("C:\\r.txt")) << "no status on standard output";
    ASSERT_TRUE(shownDuringWalk);
    EXPECT_EQ(shownDuringWalk->rfind("Scanning bootdrive...  folders walked: ", 0), 0u)
        << *shownDuringWalk;
    for (const char* stage : {"Scanning memory...", "Scanning registry...", "Scanning bootdrive...",
                              "Examining files..."}) {
        // Updates are thinned out by time, so the test asks for at least one status from each
        // stage and not for an exact number.
        EXPECT_TRUE(std::any_of(statusTexts.begin(), statusTexts.end(), [&](const std::string& t) {
            return t.rfind(stage, 0) == 0;
        })) << stage;
    }
    EXPECT_TRUE(std::any_of(statusTexts.begin(), statusTexts.end(), [](const std::string& t) {
        return t.find("  findings: 1") != std::string::npos;
    }));
    for (const std::string& text : statusTexts)
        EXPECT_NE(text.rfind("  folders walked", 0), 0u) << "a status without its stage";
}

TEST_F(Headless, NoStatusLineWhenStandardErrorIsNoConsoleOrWithQuiet) {
    struct Case {
        int width;
        Args args;
        bool status;
    } cases[] = {
        {0, {"--scan"}, false},
        {80, {"--scan", "--quiet"}, false},
        {80, {"--scan"}, true},
    };
    for (const Case& c : cases) {
        // All rows share the fixture, so the text of the previous run has to go before the next
        // one is judged.
        out.clear(), err.clear();
        // A width of 0 stands for standard error not being a console.
        console.ErrConsoleWidth = c.width;
        EXPECT_EQ(Run(c.args), ExitNothingFound);
        // The status is expected in the last row alone, where there is a console and no "--quiet".
        // Standard output must stay free of it in every row.
        EXPECT_EQ(err.find("folders walked") != std::string::npos, c.status) << c.width;
        EXPECT_EQ(out.find("folders walked"), std::string::npos);
        EXPECT_EQ(out.rfind("Started scan on ", 0), 0u);
    }
}

TEST_F(Headless, JsonToAFileBesideTheLog) {
    sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\tsad.dll");
    sys.TickStep = 1;
    sys.Files.AddFolder("C:\\out");
    EXPECT_EQ(Run({"--scan", "--json", "C:\\out\\f.json"}), ExitFound);
    // value() throws if the file was not written, and parse throws if it holds anything but one
    // JSON document.
    const auto doc = nlohmann::json::parse(sys.ReadBinaryFile("C:\\out\\f.json").value());
    EXPECT_EQ(doc["machine"], "WORKSTATION-7");
    // This time is in UTC, while the log gives local time: 18:30:05 here is 19:30:05 in the log's
    // first line.
    EXPECT_EQ(doc["started"], "2026-12-13T18:30:05Z");
    EXPECT_EQ(doc["exitCode"], ExitFound);
    EXPECT_EQ(doc["clean"], false);
    ASSERT_EQ(doc["findings"].size(), 1u);
    EXPECT_EQ(doc["findings"][0]["path"], "C:\\WINDOWS\\SYSTEM\\tsad.dll");
    EXPECT_EQ(doc["findings"][0]["family"], "TimeSink");
    EXPECT_EQ(out.rfind("Started scan on ", 0), 0u) << "the log still goes to standard output";
    // The UTF-8 stream is for JSON on standard output; with a file as the target it stays unused.
    EXPECT_TRUE(outUtf8.empty());
}

TEST_F(Headless, JsonToStandardOutputComesAlone) {
    sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\tsad.dll").Locked = true;
    EXPECT_EQ(Run({"--clean", "--json", "-", "--report", "C:\\r.txt"}), ExitRestartNeeded);
    // With "-" the log is kept off standard output, so another program can parse that stream as it
    // is. The log still reaches the report file, and the locked file is still named on standard
    // error.
    EXPECT_TRUE(out.empty()) << out;
    const auto doc = nlohmann::json::parse(outUtf8);
    EXPECT_EQ(doc["exitCode"], ExitRestartNeeded);
    EXPECT_EQ(doc["clean"], true);
    EXPECT_EQ(doc["findings"].size(), 1u);
    EXPECT_NE(sys.WrittenFiles.at("C:\\r.txt").find("Scan complete"), std::string::npos);
    EXPECT_NE(err.find("C:\\WINDOWS\\SYSTEM\\tsad.dll (TimeSink)"), std::string::npos);
}

TEST_F(Headless, AFileThatCannotBeWrittenIsAFailureTheJsonTells) {
    sys.UnwritableFolders = {"C:\\Locked"};
    // The JSON has to be written after the report was tried, since its exit code already tells of
    // that failure.
    EXPECT_EQ(Run({"--scan", "--report", "C:\\Locked\\r.txt", "--json", "C:\\f.json"}),
              ExitFailure);
    EXPECT_EQ(nlohmann::json::parse(sys.ReadBinaryFile("C:\\f.json").value())["exitCode"],
              ExitFailure);

    err.clear();
    // Now the JSON file itself cannot be written, so the failure shows only in the exit code and
    // on standard error.
    EXPECT_EQ(Run({"--scan", "--json", "C:\\Locked\\f.json"}), ExitFailure);
    EXPECT_NE(err.find("Cannot create file C:\\Locked\\f.json"), std::string::npos);
}

// A scheduled task runs as SYSTEM: a file it writes behind a folder link
// another user made would land wherever the link leads.
TEST_F(Headless, AFolderLinkOnTheWayToAnOutputStopsTheRunBeforeItScans) {
    sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\tsad.dll");
    // The reparse point attribute is what makes the fake's folder count as a link.
    sys.Files.AddFolder("C:\\Users\\Public\\rdir", AttrReparsePoint);
    // The link is the direct parent in the first and third case. In the second it is further up,
    // above a folder that does not exist. The third shows that JSON on standard output does not
    // exempt the report's path.
    for (const Args& args :
         {Args{"--clean", "--report", "C:\\Users\\Public\\rdir\\x.txt"},
          Args{"--clean", "--json", "C:\\Users\\Public\\rdir\\deeper\\x.json"},
          Args{"--scan", "--json", "-", "--report", "C:\\Users\\Public\\rdir\\x.txt"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        // Only err is cleared: out must stay empty in each round, so nothing can pile up there.
        err.clear();
        EXPECT_EQ(Run(args), ExitFailure);
        EXPECT_TRUE(out.empty()) << "nothing scanned: " << out;
        EXPECT_TRUE(sys.WrittenFiles.empty());
        // Two of the cases ask for a clean, so a file that is still there shows that the run
        // stopped before removing anything.
        EXPECT_TRUE(sys.Files.Find("C:\\WINDOWS\\SYSTEM\\tsad.dll")) << "nothing removed";
        EXPECT_NE(err.find("the folder C:\\Users\\Public\\rdir on its way is a link"),
                  std::string::npos)
            << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one message: " << err;
    }
}

TEST_F(Headless, ALinkMadeWhileTheScanRunsStillGetsNoFile) {
    sys.Files.AddFolder("C:\\Users\\Public\\rdir");
    // The folder is an ordinary one when the run starts, so the check before the scan lets it
    // through. It becomes a link at the first folder listing, so the path has to be checked again
    // before the file is written. The hook runs at every listing, and setting the attribute again
    // changes nothing.
    sys.OnFindFirst = [&](std::string_view) {
        sys.Files.Find("C:\\Users\\Public\\rdir")->Attributes |= AttrReparsePoint;
    };
    EXPECT_EQ(Run({"--scan", "--report", "C:\\Users\\Public\\rdir\\x.txt"}), ExitFailure);
    EXPECT_TRUE(sys.WrittenFiles.empty());
    EXPECT_NE(err.find("Nothing was written to C:\\Users\\Public\\rdir\\x.txt: the folder "
                       "C:\\Users\\Public\\rdir on its way is a link"),
              std::string::npos)
        << err;
}

} // namespace
} // namespace quorvex
