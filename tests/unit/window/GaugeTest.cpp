// The window's progress bar: what it shows of the positions and maximums a
// stage tells it (the stages' own tests read what they tell).
#include "window/controls/Gauge.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

namespace ui {
namespace {

// One row of the table. Both values are compared after every case, so a call meant to change one
// of them is also checked for leaving the other as it should be.
struct GaugeCase {
    // The test name is built from the letters and digits of this text alone. Two cases must
    // therefore differ in more than spaces or punctuation, as GoogleTest wants unique names.
    const char* what;
    std::function<void(Gauge&)> told; // from maximum 40 at position 0
    int max, position;
};

class GaugeShows : public ::testing::TestWithParam<GaugeCase> {};

TEST_P(GaugeShows, WhatItIsTold) {
    Gauge bar(nullptr, "bar");
    bar.SetMax(40);
    GetParam().told(bar);
    EXPECT_EQ(bar.Max(), GetParam().max);
    EXPECT_EQ(bar.Position(), GetParam().position);
}

// n may be larger than the steps left: 51 steps against a maximum of 40 try to go 11 past the end.
void Steps(Gauge& bar, int n) {
    for (int i = 0; i < n; ++i)
        bar.StepIt();
}

INSTANTIATE_TEST_SUITE_P(Cases, GaugeShows,
                         ::testing::Values(GaugeCase{"steps stop at the maximum",
                                                     [](Gauge& b) { Steps(b, 51); }, 40, 40},
                                           GaugeCase{"a position above the maximum is ignored",
                                                     [](Gauge& b) {
                                                         // Starting from 3 tells ignoring from clamping: a
                                                         // gauge that cut 41 down to its maximum would show
                                                         // 40, not 3.
                                                         b.SetPosition(3);
                                                         b.SetPosition(41);
                                                     },
                                                     40, 3},
                                           GaugeCase{"a position below 0 is ignored",
                                                     [](Gauge& b) {
                                                         // Again 3 first, since a gauge that raised -1 to 0
                                                         // could not be told from one that ignored it if it
                                                         // still stood at 0.
                                                         b.SetPosition(3);
                                                         b.SetPosition(-1);
                                                     },
                                                     40, 3},
                                           GaugeCase{"a maximum below the position pulls it down",
                                                     [](Gauge& b) {
                                                         // Position 3 lies above the new maximum of 2, so
                                                         // SetMax has to lower the position to 2 as well.
                                                         Steps(b, 3);
                                                         b.SetMax(2);
                                                     },
                                                     2, 2},
                                           GaugeCase{"a maximum above the position leaves it",
                                                     [](Gauge& b) {
                                                         // The 11 surplus steps are dropped, not remembered:
                                                         // raising the maximum to 50 afterwards leaves the
                                                         // position at 40.
                                                         Steps(b, 51);
                                                         b.SetMax(50);
                                                     },
                                                     50, 40}),
                         [](const ::testing::TestParamInfo<GaugeCase>& info) {
                             // GoogleTest takes no spaces in a parameter's name, so "steps stop at
                             // the maximum" becomes "stepsstopatthemaximum". The cast is needed
                             // because isalnum is undefined for negative char values.
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

} // namespace
} // namespace ui
