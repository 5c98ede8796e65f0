/*
 * Checks the stage that goes through the running processes: which paths count as known, what is
 * logged, ended and recorded for them, and the totals and warnings at the end. MatchSpywareProcess
 * is tested directly with a table of paths; the other tests set up the fake system and read the
 * log that Run returns. Several pick out parts of it by position: the first five lines are the
 * start line, an empty one, the two-line heading and "modules found:", and the processes follow.
 */
#include "engine/scan/ScanMemory.h"
#include "fakes/FakeSystem.h"
#include "fakes/FamilyCodes.h"
#include "fakes/RecordingReporter.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

using Lines = std::vector<std::string>;

// No rules are passed to ctx here, so the stage works with its default ones.
struct MemoryStage : ::testing::Test {
    fakes::FakeSystem sys;
    ProgramState state;
    fakes::RecordingReporter report;
    ScanContext ctx{state, sys, sys, sys, sys, report};

    Lines Run() {
        // Findings are reset here, before the stage; the log is left alone, since ScanMemory has
        // to empty it itself.
        state.ResetFindings();
        ScanMemory(ctx);
        return fakes::StyledLines(report);
    }
};

TEST(ProcessTable, MatchesTheWholeFileNameWithoutRegardToAsciiCase) {
    // family is nullopt where no rule may match. "D:tsad.dll" shows that a colon ends the folder
    // part too; "C:\tsadbot.exe\explorer.exe" shows that a known name counts just as the last
    // component. An empty path must miss, because that is what the stage walks when there is no
    // snapshot.
    struct Case {
        const char* path;
        std::optional<std::uint8_t> family;
    } cases[] = {
        {"C:\\WINDOWS\\TSADBOT.EXE", FamilyTimeSink},
        {"tsadbot.exe", FamilyTimeSink},
        {"D:tsad.dll", FamilyTimeSink},
        {"C:\\x\\mycometcursor.exe", FamilyCometCursor},
        {"C:\\x\\MYCOMETCURSOR.EXE", FamilyCometCursor},
        {"C:\\x\\TfDe.DlL", FamilyAureate},
        {"C:\\x\\cd_swf.exe", FamilyCydoor},
        {"C:\\x\\xtsad.dll", std::nullopt},
        {"C:\\x\\tsad.dll.old", std::nullopt},
        {"C:\\tsadbot.exe\\explorer.exe", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const Rule* rule = MatchSpywareProcess(BuiltinScanRules(), c.path);
        EXPECT_EQ(rule ? std::optional(rule->Family) : std::nullopt, c.family) << c.path;
    }
}

TEST_F(MemoryStage, CleanSystemListsEveryProcessInBlackWithZeroCounts) {
    sys.AddProcess("C:\\WINDOWS\\EXPLORER.EXE");
    sys.AddProcess("C:\\WINDOWS\\SYSTEM\\notepad.exe");
    EXPECT_EQ(Run(), (Lines{
                         "<0>Started scan on 13.12.2026 at 19:30:05@10",
                         "<0>@10",
                         "<2>Scanning Memory",
                         "<2>===============",
                         "<1>modules found:",
                         "<0>C:\\WINDOWS\\EXPLORER.EXE",
                         "<0>C:\\WINDOWS\\SYSTEM\\notepad.exe",
                         "<0>",
                         "<1>Running processes:2",
                         "<0>",
                         "<0>Aureate modules found:0",
                         "<0>Conducent/TimeSink modules found:0",
                         "<0>CometCursor modules found:0",
                         "<0>Cydoor modules found:0",
                     }));
    EXPECT_TRUE(sys.Terminated.empty());
    EXPECT_EQ(state.FindingCount, 0);
    // One pause for each of the two processes; the system without processes below has none.
    EXPECT_EQ(sys.Pauses, (std::vector<unsigned>{9, 9}));
    EXPECT_EQ(sys.ClockReads, 2) << "the clock is read once for the date and once for the time";
    // The memory stage leaves the busy state on; the boot-drive stage ends with it off.
    EXPECT_EQ(report.IsBusy, true);
    EXPECT_EQ(report.StageCaption, "Scanning memory...");
    EXPECT_EQ(report.BarMax, 2);
    EXPECT_EQ(report.BarPosition, 2);
}

TEST_F(MemoryStage, SpywareProcessesAreTerminatedRecordedAndWarnedAbout) {
    sys.AddProcess("C:\\WINDOWS\\EXPLORER.EXE");
    // Copies the id out at once, so that it does not depend on what later additions do to the list
    // of processes.
    const auto ts = sys.AddProcess("C:\\Program Files\\TimeSink\\TSADBOT.EXE").ProcessId;
    const auto au1 = sys.AddProcess("C:\\WINDOWS\\SYSTEM\\msipcsv.exe").ProcessId;
    const auto au2 = sys.AddProcess("htmdeng.exe").ProcessId;
    // back() is the process just added, so this line has to follow the one for htmdeng.exe
    // directly.
    sys.Processes.back().Protected = true; // cannot be ended: still counted, recorded, logged
    const auto cy = sys.AddProcess("C:\\cd_load.exe").ProcessId;
    Lines lines = Run();
    Lines tail(lines.begin() + 5, lines.end());
    EXPECT_EQ(tail, (Lines{
                        "<0>C:\\WINDOWS\\EXPLORER.EXE",
                        "<3>C:\\Program Files\\TimeSink\\TSADBOT.EXE",
                        "<3>C:\\WINDOWS\\SYSTEM\\msipcsv.exe",
                        "<3>htmdeng.exe",
                        "<3>C:\\cd_load.exe",
                        "<0>",
                        "<1>Running processes:5",
                        "<0>",
                        "<0>Aureate modules found:2",
                        "<0>Conducent/TimeSink modules found:1",
                        "<0>CometCursor modules found:0",
                        "<0>Cydoor modules found:1",
                        "<0>",
                        "<3>WARNING:2Active Aureate module(s) found+unloaded.",
                        "<3>WARNING:1 Active Conducent/TimeSink module(s) found+unloaded.",
                        "<3>WARNING:1 Active Cydoor module(s) found+unloaded.",
                    }));
    // The protected process is in this list as well, so it holds the requests to end a process,
    // whether they worked or not.
    EXPECT_EQ(sys.Terminated, (std::vector<std::uint32_t>{ts, au1, au2, cy}));
    ASSERT_EQ(state.FindingCount, 4);
    const Finding& first = state.Findings[1];
    EXPECT_EQ(first.Kind, KindProcess);
    EXPECT_EQ(first.Family, "TimeSink");
    EXPECT_EQ(first.ItemPath, "C:\\Program Files\\TimeSink\\TSADBOT.EXE");
    EXPECT_EQ(first.RootKey, "");
    EXPECT_EQ(first.ValueName, "");
    EXPECT_EQ(state.Findings[3].ItemPath, "htmdeng.exe");
    EXPECT_EQ(state.Findings[4].Family, "Cydoor");
}

TEST_F(MemoryStage, OnlyCydoorOrCometHitsGetNoEmptyLineBeforeTheWarnings) {
    sys.AddProcess("C:\\x\\cd_clint.exe");
    sys.AddProcess("C:\\x\\npcomet.dll");
    Lines lines = Run();
    // The last count line comes directly before the warnings; in the test above, with hits of the
    // two other families, an empty line stands between. Warnings follow the order of the counts,
    // not of the processes: cd_clint.exe was added first but is warned about last.
    Lines tail(lines.end() - 3, lines.end());
    EXPECT_EQ(tail, (Lines{
                        "<0>Cydoor modules found:1",
                        "<3>WARNING:1 Active CometCursor module(s) found+unloaded.",
                        "<3>WARNING:1 Active Cydoor module(s) found+unloaded.",
                    }));
}

TEST_F(MemoryStage, WithoutASnapshotOneEmptyEntryIsWalked) {
    sys.SnapshotAvailable = false;
    Lines lines = Run();
    Lines tail(lines.begin() + 5, lines.begin() + 8);
    EXPECT_EQ(tail, (Lines{"<0>", "<0>", "<1>Running processes:1"}));
    EXPECT_TRUE(sys.Terminated.empty());
    EXPECT_EQ(state.FindingCount, 0);
}

TEST_F(MemoryStage, ASystemWithoutProcessesGivesItsReasonAndCountsOfNothing) {
    sys.NoProcesses = "Nothing runs here.";
    sys.AddProcess("C:\\x\\tsadbot.exe"); // never asked for
    Lines lines = Run();
    EXPECT_EQ(Lines(lines.begin() + 2, lines.end()), (Lines{
                                                         "<2>Scanning Memory",
                                                         "<2>===============",
                                                         "<1>modules found:",
                                                         "<0>Nothing runs here.",
                                                         "<0>",
                                                         "<1>Running processes:0",
                                                         "<0>",
                                                         "<0>Aureate modules found:0",
                                                         "<0>Conducent/TimeSink modules found:0",
                                                         "<0>CometCursor modules found:0",
                                                         "<0>Cydoor modules found:0",
                                                     }));
    // tsadbot.exe would be ended and recorded if it were looked at, so these empty results show
    // that the list of processes was not walked.
    EXPECT_TRUE(sys.Terminated.empty());
    EXPECT_TRUE(sys.Pauses.empty());
    EXPECT_EQ(state.FindingCount, 0);
}

TEST_F(MemoryStage, TheLogIsEmptiedFirst) {
    report.LogLine(StylePlain, "from an earlier scan");
    sys.AddProcess("a.exe");
    // Run does not clear the log, so if the stage merely appended to it, front() would be "<0>from
    // an earlier scan".
    EXPECT_EQ(Run().front(), "<0>Started scan on 13.12.2026 at 19:30:05@10");
}

} // namespace
} // namespace quorvex
