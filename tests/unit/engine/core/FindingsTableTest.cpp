/*
 * Exercises the table that AddFinding fills in ProgramState and ResetFindings empties. Entries
 * start at index 1, so FindingCount is also the index of the last one. Once the table is full,
 * further findings are refused and the log gets a single line about it.
 */
#include "engine/core/ScanLog.h"
#include "fakes/FamilyCodes.h"
#include "fakes/RecordingReporter.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(Findings, ResetMarksEverySlotEmptyAndFindingsStartAtEntryOne) {
    ProgramState state;
    fakes::RecordingReporter report;
    // Leaves a used slot and a stale count behind, as an earlier scan would.
    state.Findings[5].Kind = KindFile;
    state.FindingCount = 7;
    state.ResetFindings();
    EXPECT_EQ(state.FindingCount, 0);
    for (const Finding& entry : state.Findings)
        EXPECT_EQ(entry.Kind, KindEmpty);

    AddFinding(state, report, FamilyCydoor, KindRegistry, "HKEY_USERS", "a", "v");
    AddFinding(state, report, FamilyCometCursor, KindProcess, "", "C:\\x.exe", "");
    // Family 7 has no name here, yet the entry is still recorded, as "unknown".
    AddFinding(state, report, 7, KindFolder, "", "C:\\COMET", "");
    EXPECT_EQ(state.FindingCount, 3);
    EXPECT_EQ(state.Findings[0].Kind, KindEmpty);
    EXPECT_EQ(state.Findings[1].Family, "Cydoor");
    EXPECT_EQ(state.Findings[1].RootKey, "HKEY_USERS");
    EXPECT_EQ(state.Findings[1].ValueName, "v");
    EXPECT_EQ(state.Findings[2].Family, "CometCursor");
    EXPECT_EQ(state.Findings[2].RootKey, "");
    EXPECT_EQ(state.Findings[3].Family, "unknown");
    EXPECT_EQ(state.Findings[4].Kind, KindEmpty);
    EXPECT_TRUE(report.Log.empty()) << "recording a finding writes nothing to the log";
}

TEST(Findings, FindingsPastTheTableAreNotRecordedAndTheLogSaysSoOnce) {
    ProgramState state;
    fakes::RecordingReporter report;
    state.ResetFindings();
    for (int i = 1; i <= MaxFindings; ++i)
        ASSERT_TRUE(AddFinding(state, report, FamilyAureate, KindFile, "", std::to_string(i), ""));
    EXPECT_TRUE(report.Log.empty());
    EXPECT_FALSE(AddFinding(state, report, FamilyAureate, KindFile, "", "513", ""));
    EXPECT_FALSE(AddFinding(state, report, FamilyAureate, KindFile, "", "514", ""));
    EXPECT_EQ(state.FindingCount, MaxFindings);
    // The last finding sits at index MaxFindings itself, so the array needs one slot more than
    // that; the refused 513 and 514 did not overwrite it.
    EXPECT_EQ(state.Findings[MaxFindings].ItemPath, "512");
    ASSERT_EQ(report.Log.size(), 1u);
    EXPECT_EQ(report.Log[0].Style, StyleHit);

    state.ResetFindings(); // a new scan may report a full table again
    EXPECT_FALSE(state.FindingsTableFull);
}

} // namespace
} // namespace quorvex
