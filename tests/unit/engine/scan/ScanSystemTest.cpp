// The whole scan and its summary, as the reporter is told them.
#include "engine/scan/ScanSequence.h"
#include "engine/scan/ScanSummary.h"
#include "fakes/FakeSystem.h"
#include "fakes/RecordingReporter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvex {
namespace {

using Lines = std::vector<std::string>;

TEST(ScanSystem, StagesRunInOrderAndTheBootDriveStageSaysNoneWhenItFindsNothing) {
    fakes::FakeSystem sys;
    sys.AddProcess("C:\\WINDOWS\\EXPLORER.EXE");
    // Neither the process nor the folder gives a finding, so the boot drive stage has to close
    // with "none".
    sys.Files.AddFolder("C:\\WINDOWS\\SYSTEM");
    ProgramState state;
    fakes::RecordingReporter report;
    ScanContext ctx{state, sys, sys, sys, sys, report};
    ScanSystem(ctx, {RegistryPart{}});
    Lines lines = fakes::LogTexts(report);
    // Looks for the first line that equals the whole text. Iterators into one vector compare by
    // position, so "less than" below means "logged earlier".
    auto at = [&](const char* text) { return std::find(lines.begin(), lines.end(), text); };
    EXPECT_LT(at("Scanning Memory"), at("Scanning registry"));
    EXPECT_LT(at("Scanning registry"), at("Scanning bootdrive"));
    EXPECT_LT(at("Scanning bootdrive"), at("Scan complete..."));
    auto boot = at("suspicious files found:");
    // The line after the heading is read next, which is not allowed if the heading was not found.
    ASSERT_NE(boot, lines.end());
    EXPECT_EQ(*(boot + 1), "none");
}

struct UserIdCase {
    int size;
    // Null means that no user id line is expected, and the summary then ends with the count of
    // findings.
    const char* line;
};

class SummaryUserId : public ::testing::TestWithParam<UserIdCase> {};

TEST_P(SummaryUserId, PrintsEveryKeptByteAsTwoUpperCaseHexDigits) {
    ProgramState state;
    fakes::RecordingReporter report;
    // One finding, so the count line uses the singular "reference". The bytes after UserIdSize
    // must not be printed.
    state.FindingCount = 1;
    for (int i = 0; i < GetParam().size; ++i)
        state.UserIdData[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(0xA0 + i);
    state.UserIdSize = GetParam().size;
    WriteScanSummary(state, report);
    Lines lines = fakes::StyledLines(report);
    if (GetParam().line)
        EXPECT_EQ(lines.back(), std::string("<0>") + GetParam().line);
    else
        EXPECT_EQ(lines.back(), "<3>1 Spyware reference found.@10");
}

// Works out the expected line digit by digit, independently of the summary's own formatting. For i
// = 0 the byte 0xA0 gives "A0", for i = 62 the byte 0xDE gives "DE", without separators between
// them.
std::string HexRun(int n) {
    std::string s = "Your Aureate User-ID is : ";
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < n; ++i) {
        int b = 0xA0 + i;
        s += digits[(b >> 4) & 0xF];
        s += digits[b & 0xF];
    }
    return s;
}

// UserIdCase keeps only a raw pointer, so the text must outlive the parameters. At namespace scope
// it lasts for the whole run, where a temporary would leave the pointer dangling.
const std::string kFullId = HexRun(63);

// No id, the shortest one, and 63 bytes, the longest that the registry stage keeps.
INSTANTIATE_TEST_SUITE_P(Sizes, SummaryUserId,
                         ::testing::Values(UserIdCase{0, nullptr},
                                           UserIdCase{1, "Your Aureate User-ID is : A0"},
                                           UserIdCase{63, kFullId.c_str()}));

} // namespace
} // namespace quorvex
