// Overlay labels on real pictures: transparent boxes that fit their text, readable glyphs
// with a dark outline, a cached picture drawn once, and fill labels cut to their width.
#include <algorithm>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "lyrics/text_fonts.h"
#include "model/table.h"
#include "overlay/overlay_label.h"
#include "overlay/overlay_panel.h"
#include "support/overlay_fixtures.h"

namespace solvane {
namespace {

using test::countColour;
using test::grey;

// Builds a visible label in the 黑体 family at the given size (40 points unless told). fitToText
// runs only after the font and text are set, so the box the tests measure is sized for exactly
// that text.
OverlayLabel makeLabel(const QString& text, QColor colour, int points = 40) {
  OverlayLabel label;
  label.setFont(fontAtPoints(QStringLiteral("黑体"), points));
  label.setColor(colour);
  label.setText(text);
  label.fitToText();
  label.setVisible(true);
  return label;
}

TEST(OverlayLabel, OnlyTheGlyphsCoverThePicture) {
  // A flat grey of 200 lets white glyphs, a black outline and untouched background each be counted
  // apart inside the label's box.
  QImage frame = grey(kCanvasWidth, kCanvasHeight, 200);
  OverlayLabel label = makeLabel(QStringLiteral("月亮代表我的心"), Qt::white);
  label.move(QPoint(100, 200));
  QPainter painter(&frame);
  label.paint(painter);
  painter.end();

  const QRect box(label.pos(), label.size());
  const int white = countColour(frame, box, qRgb(255, 255, 255), 8);
  const int dark = countColour(frame, box, qRgb(0, 0, 0), 90);
  // Pixels still at the background grey must exceed a third of the box area, which fails if the
  // label paints a filled background behind its text.
  const int untouched = countColour(frame, box, qRgb(200, 200, 200), 0);
  EXPECT_GT(white, 500) << "glyphs in the text colour";
  EXPECT_GT(dark, 200) << "a dark outline keeps white text readable on a light photo";
  EXPECT_GT(untouched, box.width() * box.height() / 3) << "the box itself is transparent";
  // Nothing outside the box changes.
  EXPECT_EQ(countColour(frame, QRect(0, 0, kCanvasWidth, 199), qRgb(200, 200, 200), 0),
            kCanvasWidth * 199);
}

// Both labels share one font, so only the width may differ. Seven glyphs must give between six and
// eight single-glyph widths, which leaves room for padding or outline but rules out a fixed-width
// box.
TEST(OverlayLabel, TheBoxFitsItsText) {
  const OverlayLabel shortLabel = makeLabel(QStringLiteral("月"), Qt::white);
  const OverlayLabel longLabel = makeLabel(QStringLiteral("月亮代表我的心"), Qt::white);
  EXPECT_EQ(shortLabel.size().height(), longLabel.size().height());
  EXPECT_GT(longLabel.size().width(), 6 * shortLabel.size().width());
  EXPECT_LT(longLabel.size().width(), 8 * shortLabel.size().width());
  // Every inked pixel, outline included, lies inside the box.
  const QRect ink(longLabel.inkOffset(), longLabel.picture().size());
  // The cached picture, placed at inkOffset inside the box, must lie wholly within it and span
  // more than nine tenths of its width, so the box stays close to the ink.
  EXPECT_TRUE(QRect(QPoint(0, 0), longLabel.size()).contains(ink));
  EXPECT_GT(ink.width(), longLabel.size().width() * 9 / 10);
}

TEST(OverlayLabel, DrawsItsTextOnceAndAgainOnlyWhenItChanges) {
  OverlayLabel label = makeLabel(QStringLiteral("晚风"), Qt::white);
  // cacheKey identifies the cached picture. It must survive three moves and paints, and a setText
  // and setColor that repeat the current values. It changes only once the text differs.
  const qint64 first = label.picture().cacheKey();
  QImage frame = grey(400, 200, 0);
  for (int i = 0; i < 3; ++i) {
    QPainter painter(&frame);
    label.move(QPoint(i * 10, 0));
    label.paint(painter);
  }
  label.setText(QStringLiteral("晚风"));
  label.setColor(Qt::white);
  EXPECT_EQ(label.picture().cacheKey(), first);
  label.setText(QStringLiteral("晚风吹"));
  EXPECT_NE(label.picture().cacheKey(), first);
}

TEST(OverlayLabel, AFillLabelCoversOnlyItsWidth) {
  QImage frame = grey(kCanvasWidth, 300, 0);
  OverlayLabel base = makeLabel(QStringLiteral("我的心"), Qt::white, 60);
  OverlayLabel fill = makeLabel(QStringLiteral("我的心"), QColor(0, 0, 255), 60);
  base.move(QPoint(50, 50));
  fill.move(QPoint(50, 50));
  // The fill copy is resized to half the base width (wipe). The checks show the resize cuts the
  // picture at that width instead of squeezing the whole text into it.
  const int wipe = base.size().width() / 2;
  fill.resize(QSize(wipe, base.size().height()));
  QPainter painter(&frame);
  base.paint(painter);
  fill.paint(painter);
  painter.end();
  const int h = base.size().height();
  EXPECT_GT(countColour(frame, QRect(50, 50, wipe, h), qRgb(0, 0, 255), 8), 200);
  // No blue may appear to the right of the wipe, while the white base text must still show there.
  EXPECT_EQ(
      countColour(frame, QRect(50 + wipe, 50, base.size().width() - wipe, h), qRgb(0, 0, 255), 60),
      0);
  EXPECT_GT(countColour(frame, QRect(50 + wipe, 50, base.size().width() - wipe, h),
                        qRgb(255, 255, 255), 8),
            200);
}

TEST(OverlayLabel, ALineFarWiderThanTheFrameIsDrawnOnlyWhereItCanBeSeen) {
  // 4000 copies of one square character at 60 points make a line more than fifty frames wide. The
  // three positions test it centred (starting far left of the frame), with its right end at x 900,
  // and starting at x 0.
  OverlayLabel label = makeLabel(QString(4000, QChar(0x25A0)), Qt::red, 60);
  ASSERT_GT(label.size().width(), 50 * kCanvasWidth);
  const int h = label.size().height();
  // Centred as a lyric line is, then slid along as if it scrolled.
  for (int x : {(kCanvasWidth - label.size().width()) / 2, -label.size().width() + 900, 0}) {
    SCOPED_TRACE(x);
    label.move(QPoint(x, 100));
    QImage frame = grey(kCanvasWidth, kCanvasHeight, 0);
    QPainter painter(&frame);
    label.paint(painter);
    painter.end();
    // The picture width is capped at three frame widths although the label is over fifty, so paint
    // renders only a region near the frame.
    EXPECT_LE(label.picture().width(), 3 * kCanvasWidth) << "the picture stays bounded";
    // visibleEnd is where the line's ink ends on screen, less 60 pixels. For x = -width + 900 on a
    // frame wider than 900 it is 900 - 60 = 840, so red is sought in columns 640 to 839. In the
    // other cases the line runs past the frame edge and the band sits just inside it.
    const int visibleEnd = std::min(kCanvasWidth, x + label.size().width()) - 60;
    EXPECT_GT(countColour(frame, QRect(0, 100, 200, h), qRgb(255, 0, 0), 8), 1000);
    EXPECT_GT(countColour(frame, QRect(visibleEnd - 200, 100, 200, h), qRgb(255, 0, 0), 8), 1000);
  }
}

TEST(OverlayPanel, DrawsInStackingOrderAndHidesEverything) {
  OverlayPanel panel;
  Table none;
  // Both labels get the same text, font and place, so the probe at the centre of the box shows
  // whichever label was drawn last.
  for (OverlayLabel* l : {&panel.Label_LRC, &panel.Label_ksc_A1}) {
    l->setFont(fontAtPoints(QStringLiteral("黑体"), 60));
    l->setText(QStringLiteral("■■■"));
    l->fitToText();
    l->move(QPoint(10, 10));
    l->setVisible(true);
  }
  panel.Label_LRC.setColor(Qt::red);
  panel.Label_ksc_A1.setColor(Qt::green);
  const QPoint probe(10 + panel.Label_LRC.size().width() / 2,
                     10 + panel.Label_LRC.size().height() / 2);

  QImage frame = grey(400, 200, 0);
  // bringToTop sets the stacking order. After each call the same frame is composited again, and
  // the probe takes the colour of the label just raised.
  panel.bringToTop(panel.Label_LRC);
  panel.composite(frame);
  EXPECT_EQ(frame.pixel(probe), qRgb(255, 0, 0));
  panel.bringToTop(panel.Label_ksc_A1);
  panel.composite(frame);
  EXPECT_EQ(frame.pixel(probe), qRgb(0, 255, 0));

  // After hideAll, compositing must leave a fresh grey frame unchanged bit for bit. showAll with
  // an empty Table then makes the lyric label visible again.
  panel.hideAll();
  QImage bare = grey(400, 200, 0);
  panel.composite(bare);
  EXPECT_EQ(bare, grey(400, 200, 0));
  panel.showAll(none);
  EXPECT_TRUE(panel.Label_LRC.visible());
}

}  // namespace
}  // namespace solvane
