/*
 * Checks how the screen width becomes a percentage and how that percentage is applied to a control
 * and its child.
 */
#include "window/controls/ScaleToScreen.h"
#include "window/controls/Label.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(ScaleToScreen, PercentForScreenWidthsRoundsHalvesToEven) {
    // The percentage is the width against 1152 and never falls below 100, so 800 stays at 100.
    // 1296 gives exactly 112.5, which goes to the even 112.
    const std::pair<int, int> cases[] = {{800, 100},  {1152, 100}, {1153, 100}, {1280, 111},
                                         {1296, 112}, {1600, 139}, {1920, 167}, {2304, 200}};
    for (auto [width, percent] : cases)
        EXPECT_EQ(ui::ScalePercentForScreen(width), percent) << width;
}

TEST(ScaleToScreen, EnlargesPositionsSizesAndFontsOfEveryControl) {
    ui::Label window(nullptr, "window");
    window.SetBounds(0, 0, 575, 250);
    ui::Label child(&window, "child");
    child.SetBounds(10, 20, 100, 13);
    ScaleToScreen(window, 1280);
    // At 111 percent 575 becomes 638.25 and 250 becomes 277.5, giving 638 and 278. The font goes
    // from 8 to 8.88, so 9.
    EXPECT_EQ(window.GetBounds(), (ui::Bounds{0, 0, 638, 278}));
    EXPECT_EQ(child.GetBounds(), (ui::Bounds{11, 22, 111, 14}));
    EXPECT_EQ(child.GetFont().Size, 9);

    ui::Label same(nullptr, "same");
    same.SetBounds(1, 2, 3, 4);
    ScaleToScreen(same, 1152);
    EXPECT_EQ(same.GetBounds(), (ui::Bounds{1, 2, 3, 4}));
    EXPECT_EQ(same.GetFont().Size, 8);
}

} // namespace
} // namespace quorvex
