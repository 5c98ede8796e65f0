#include "engine/core/ScanLog.h"
#include "fakes/RecordingReporter.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(SpywareTable, ResetMarksEverySlotEmptyAndFindingsStartAtEntryOne) {
    ProgramState state;
    fakes::RecordingReporter report;
    state.SpywareTable[5].Kind = KindFile;
    state.SpywareCount = 7;
    state.ResetSpywareTable();
    EXPECT_EQ(state.SpywareCount, 0);
    for (const spyware& entry : state.SpywareTable)
        EXPECT_EQ(entry.Kind, KindEmpty);

    AddSpyware(state, report, FamilyCydoor, KindRegistry, "HKEY_USERS", "a", "v");
    AddSpyware(state, report, FamilyCometCursor, KindProcess, "", "C:\\x.exe", "");
    AddSpyware(state, report, 7, KindFolder, "", "C:\\COMET", "");
    EXPECT_EQ(state.SpywareCount, 3);
    EXPECT_EQ(state.SpywareTable[0].Kind, KindEmpty);
    EXPECT_EQ(state.SpywareTable[1].Family, "Cydoor");
    EXPECT_EQ(state.SpywareTable[1].RootKey, "HKEY_USERS");
    EXPECT_EQ(state.SpywareTable[1].ValueName, "v");
    EXPECT_EQ(state.SpywareTable[2].Family, "CometCursor");
    EXPECT_EQ(state.SpywareTable[2].RootKey, "");
    EXPECT_EQ(state.SpywareTable[3].Family, "unknown");
    EXPECT_EQ(state.SpywareTable[4].Kind, KindEmpty);
    EXPECT_TRUE(report.Log.empty()) << "recording a finding writes nothing to the log";
}

TEST(SpywareTable, FindingsPastTheTableAreNotRecordedAndTheLogSaysSoOnce) {
    ProgramState state;
    fakes::RecordingReporter report;
    state.ResetSpywareTable();
    for (int i = 1; i <= MaxFindings; ++i)
        ASSERT_TRUE(AddSpyware(state, report, FamilyAureate, KindFile, "", std::to_string(i), ""));
    EXPECT_TRUE(report.Log.empty());
    EXPECT_FALSE(AddSpyware(state, report, FamilyAureate, KindFile, "", "513", ""));
    EXPECT_FALSE(AddSpyware(state, report, FamilyAureate, KindFile, "", "514", ""));
    EXPECT_EQ(state.SpywareCount, MaxFindings);
    EXPECT_EQ(state.SpywareTable[MaxFindings].ItemPath, "512");
    ASSERT_EQ(report.Log.size(), 1u);
    EXPECT_EQ(report.Log[0].Style, StyleHit);

    state.ResetSpywareTable(); // a new scan may report a full table again
    EXPECT_FALSE(state.SpywareTableFull);
}

} // namespace
} // namespace quorvex
