/*
 * Checks the legend window that explains the list's pictures: its texts, its scaling at creation,
 * its place beside the main window and its closing. The screen width goes to the constructor,
 * while ShowBeside takes the main window's frame anew at each call.
 */
#include "window/review/LegendForm.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(Legend, IsCreatedHiddenWithItsTexts) {
    LegendForm legend(1024);
    EXPECT_FALSE(legend.Visible());
    EXPECT_EQ(legend.Caption(), "Quorvex..");
    EXPECT_EQ(legend.GetBounds(), (ui::Bounds{0, 0, 176, 240}));
    EXPECT_EQ(legend.Heading.Caption(), "Quick overview:");
    EXPECT_EQ(legend.ModuleText.Caption(),
              "Indicates that the module is\r\ncurrently running.It "
              "will\r\nautomatically be unload\r\nbefore it gets removed.");
    EXPECT_EQ(legend.RegistryText.Caption(),
              "A key in the registry that was\r\ncreated or modified by the \r\nparasite.\r\n");
    EXPECT_EQ(legend.FileText.Caption(), "A recognized spyware module\r\non your harddrive.");
    EXPECT_EQ(legend.FolderText.Caption(),
              "A folder, most likely containing \r\ncached data or collected\r\nuser information.");
    EXPECT_EQ(legend.CloseButton.Caption(), "Close");
}

TEST(Legend, IsScaledToTheScreenOnceWhenCreated) {
    LegendForm legend(1280);
    // 1280 gives 111 percent, so 176 becomes 195.36, rounded to 195, and 240 becomes 266.4,
    // rounded to 266. A width of 1024 leaves the sizes as designed.
    EXPECT_EQ(legend.GetBounds(), (ui::Bounds{0, 0, 195, 266}));
    EXPECT_EQ(legend.ModuleImage.GetBounds().Width, 19);
}

TEST(Legend, StandsAgainstTheMainWindowsRightSideAsTallAsItEveryTime) {
    LegendForm legend(1024);
    ui::Form main("MainForm");
    legend.FrameChangedBySystem({0, 0, 182, 266}); // as the native window reports it
    main.FrameChangedBySystem({100, 50, 581, 279});
    legend.ShowBeside(main);
    EXPECT_TRUE(legend.Visible());
    // Left is the main window's right edge, 100 + 581 = 681. Top and height come from the main
    // window, and the legend keeps its own width of 182.
    EXPECT_EQ(legend.Frame(), (ui::Bounds{681, 50, 182, 279}));

    legend.CloseButton.Click();
    EXPECT_FALSE(legend.Visible());
    main.FrameChangedBySystem({300, 20, 581, 279});
    legend.ShowBeside(main);
    // The main window has moved, so the place is worked out again: 300 + 581 = 881.
    EXPECT_EQ(legend.Frame(), (ui::Bounds{881, 20, 182, 279}));
}

TEST(Legend, TheCloseBoxHidesItAndKeepsItForLater) {
    LegendForm legend(1024);
    legend.Show();
    EXPECT_FALSE(legend.Close()) << "the window is kept";
    EXPECT_FALSE(legend.Visible());
}

} // namespace
} // namespace quorvex
