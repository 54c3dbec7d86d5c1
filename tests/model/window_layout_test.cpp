/*
 * Checks the window layout rules: the start size derived from the screen size, and start placement
 * centred on the screen to within one pixel. It also covers the Fitted layout inset by 50 pixels
 * on each side, Full covering the whole screen, and the layout chosen on a title double-click.
 * Each StartSizeCase pairs a screen size with the start window size expected for it.
 */
#include "model/window_layout.h"

#include <gtest/gtest.h>

namespace solvane {
namespace {

struct StartSizeCase {
  QSize screen;
  QSize window;
};

class StartLayout : public testing::TestWithParam<StartSizeCase> {};

TEST_P(StartLayout, IsSizedFromTheScreenAndCentred) {
  const auto& c = GetParam();
  EXPECT_EQ(startLayoutSize(c.screen), c.window);
  const QRect placed = layoutGeometry(WindowLayout::Start, QRect(QPoint(0, 0), c.screen));
  EXPECT_EQ(placed.size(), c.window);
  // Integer halving can put the centre one pixel off, hence the tolerance of 1.
  EXPECT_LE(std::abs(placed.center().x() - c.screen.width() / 2), 1);
  EXPECT_LE(std::abs(placed.center().y() - c.screen.height() / 2), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, StartLayout,
                         testing::Values(StartSizeCase{{1366, 768}, {1083, 678}},
                                         StartSizeCase{{1024, 768}, {1002, 561}},
                                         StartSizeCase{{1920, 1080}, {1280, 720}},
                                         StartSizeCase{{2560, 1440}, {1280, 720}},
                                         StartSizeCase{{1920, 1200}, {1280, 720}},
                                         StartSizeCase{{1600, 900}, {1270, 795}}));

TEST(WindowLayouts, FittedLeavesAHundredPixelsAndFullCoversTheScreen) {
  const QRect screen(0, 0, 1366, 768);
  // 1366 - 100 = 1266 and 768 - 100 = 668, placed with a 50-pixel offset on each side.
  EXPECT_EQ(layoutGeometry(WindowLayout::Fitted, screen), QRect(50, 50, 1266, 668));
  EXPECT_EQ(layoutGeometry(WindowLayout::Full, screen), screen);
  // A second screen to the right keeps its own origin.
  EXPECT_EQ(layoutGeometry(WindowLayout::Full, QRect(1366, 0, 1920, 1080)),
            QRect(1366, 0, 1920, 1080));
}

TEST(WindowLayouts, TitleDoubleClickTogglesBetweenStartAndFullScreen) {
  EXPECT_EQ(layoutAfterTitleDoubleClick(WindowLayout::Start), WindowLayout::Full);
  EXPECT_EQ(layoutAfterTitleDoubleClick(WindowLayout::Full), WindowLayout::Start);
  // Fitted is not the start layout, so a double-click from it goes to Start, not to Full.
  EXPECT_EQ(layoutAfterTitleDoubleClick(WindowLayout::Fitted), WindowLayout::Start);
}

}  // namespace
}  // namespace solvane
