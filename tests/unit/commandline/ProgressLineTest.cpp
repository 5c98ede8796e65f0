/*
 * Drives a ProgressLine with a hand-moved clock and records each write. Timing and exact bytes are
 * thus checked without waiting. Update is held to an interval, Show is not, and Suspend wipes what
 * Resume redraws.
 */
#include "commandline/ProgressLine.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

struct ProgressLineTest : ::testing::Test {
    std::uint64_t now = 1000;
    std::vector<std::string> writes;
    ProgressLine line{[this](std::string_view text) { writes.emplace_back(text); }, 40,
                      [this] { return now; }};
};

TEST_F(ProgressLineTest, RewritesInPlaceAndBlanksWhatALongerTextLeft) {
    line.Update("Scanning registry...  findings: 12");
    now += ProgressLine::IntervalMs;
    line.Update("Examining files...");
    // 34 characters were on screen and the new text has 18, hence 16 blanks.
    EXPECT_EQ(writes, (std::vector<std::string>{"\rScanning registry...  findings: 12",
                                                "\rExamining files..." + std::string(16, ' ')}));
}

TEST_F(ProgressLineTest, ChangesAtMostFourTimesASecond) {
    // At 2 ms a step, 250 ms take 125 steps: writes come at i = 0, 125 and so on to 875.
    for (int i = 0; i < 1000; ++i, now += 2)
        line.Update("folders walked: " + std::to_string(i));
    EXPECT_EQ(writes.size(), 8u) << "2 seconds, one change every 250 ms";
    EXPECT_EQ(writes.back(), "\rfolders walked: 875");
}

TEST_F(ProgressLineTest, ShowDoesNotWaitAndUpdatesWaitForIt) {
    line.Update("Scanning registry...");
    now += 10;
    line.Show("Scanning bootdrive...");
    // One millisecond short of the interval counted from Show, though past it counted from the
    // first Update.
    now += ProgressLine::IntervalMs - 1;
    line.Update("Scanning bootdrive...  folders walked: 9");
    EXPECT_EQ(writes,
              (std::vector<std::string>{"\rScanning registry...", "\rScanning bootdrive..."}));
}

TEST_F(ProgressLineTest, GivesWayToOtherTextAndComesBackWithTheNewestText) {
    line.Suspend();
    line.Resume();
    EXPECT_TRUE(writes.empty()) << "nothing shown, nothing to wipe or draw";

    line.Update("first");
    now += 10;
    line.Update("newer, not yet shown");
    // Wipes the five characters of "first", which is what is on screen; the repeat writes nothing,
    // and one Resume undoes both.
    line.Suspend();
    line.Suspend();
    line.Resume();
    EXPECT_EQ(writes, (std::vector<std::string>{"\rfirst", "\r     \r", "\rnewer, not yet shown"}));
    writes.clear();
    line.Clear();
    EXPECT_EQ(writes, (std::vector<std::string>{"\r" + std::string(20, ' ') + "\r"}));
}

TEST_F(ProgressLineTest, StopsShortOfTheLastColumnWithoutSplittingACharacter) {
    ProgressLine narrow{[this](std::string_view text) { writes.emplace_back(text); }, 6,
                        [this] { return now; }};
    // Width 6 leaves five columns, filled here by nine bytes; a cut after five bytes would split a
    // character.
    narrow.Update("C:\\\xE9\x9B\xAA\xE9\x9B\xAA\\more"); // C:\ then two three-byte characters
    EXPECT_EQ(writes, (std::vector<std::string>{"\rC:\\\xE9\x9B\xAA\xE9\x9B\xAA"}));
}

} // namespace
} // namespace quorvex
