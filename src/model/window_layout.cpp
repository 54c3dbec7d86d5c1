/*
 * Computes window sizes and positions from the screen alone, without touching any window.
 */
#include "model/window_layout.h"

namespace solvane {

QSize startLayoutSize(QSize screen) {
  const int w = screen.width();
  const int h = screen.height();
  // The checks run in order. A 2560 × 1440 screen is caught here, and 1920 × 1080 gets the same
  // 1280 × 720 from the next rule.
  if (w > 1920 || h > 1080) return {1280, 720};
  if (w == 1920 && h == 1080) return {w - w / 3, h - h / 3};
  if (w == 1024 && h == 768) return {w - w / 10 + 80, w / 2 + 49};
  // Both heights come from the screen width: 1366 wide gives 1366 - 273 - 10 = 1083 by 683 - 5 =
  // 678.
  return {w - w / 5 - 10, w / 2 - 5};
}

QRect layoutGeometry(WindowLayout layout, const QRect& screen) {
  QSize size;
  switch (layout) {
    // Full returns the screen rectangle as it is and skips the bounding and centring below.
    case WindowLayout::Full: return screen;
    case WindowLayout::Fitted: size = QSize(screen.width() - 100, screen.height() - 100); break;
    case WindowLayout::Start: size = startLayoutSize(screen.size()); break;
  }
  // A screen smaller than the rule's size still shows the whole window.
  size = size.boundedTo(screen.size());
  QRect placed(QPoint(0, 0), size);
  placed.moveCenter(screen.center());
  return placed;
}

WindowLayout layoutAfterTitleDoubleClick(WindowLayout current) {
  return current == WindowLayout::Start ? WindowLayout::Full : WindowLayout::Start;
}

}  // namespace solvane
