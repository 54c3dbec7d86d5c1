// The player draws scaled and turned pictures itself and leaves the rest of a frame to QPainter,
// so both must give the same pixels: every case is drawn both ways and compared. Pictures are
// photograph-like (soft fields with grain), as the player's are; at hard edges Qt's coarser
// weights when it scales down would differ by more than its own rounding.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "templates/scaled_draw.h"

namespace solvane {
namespace {

// Soft colour fields with grain; `pad` transparent pixels around, as sprites have.
QImage photographLike(QSize size, int seed, int pad, bool opaque) {
  // Opaque pictures are RGB32. The others are premultiplied ARGB, so that the `pad` margin filled
  // here stays transparent around the drawn fields.
  QImage img(size, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  // The colour fields cover only the inner rectangle. For example, a 9 x 7 sprite with pad 2 gets
  // an inner area of 5 x 3 at (2, 2).
  const QRect inner = img.rect().adjusted(pad, pad, -pad, -pad);
  QLinearGradient g(inner.topLeft(), inner.bottomRight());
  // The hues are derived from the seed, so each picture size gets its own colours. For seed 120,
  // the stops are hue 120 * 67 % 360 = 120 and (8040 + 140) % 360 = 260.
  g.setColorAt(0, QColor::fromHsv(seed * 67 % 360, 150, 230));
  g.setColorAt(1, QColor::fromHsv((seed * 67 + 140) % 360, 190, 70));
  p.fillRect(inner, g);
  p.setPen(Qt::NoPen);
  p.setRenderHint(QPainter::Antialiasing);
  // Six radial blotches of fading colour make the soft fields. Each centre is spread by a modular
  // offset within the inner area, and std::max(1, ...) keeps the modulo from dividing by zero when
  // the inner area has no width or height.
  for (int i = 0; i < 6; ++i) {
    QRadialGradient r(QPointF(inner.left() + (i * 37 + seed * 11) % std::max(1, inner.width()),
                              inner.top() + (i * 23 + seed * 5) % std::max(1, inner.height())),
                      inner.width() / 3.0 + 4);
    // Each blotch fades from alpha 150 to fully transparent, so it blends into the gradient
    // instead of leaving hard edges.
    r.setColorAt(0, QColor::fromHsv((seed * 31 + i * 50) % 360, 120, 240, 150));
    r.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(r);
    p.drawRect(inner);
  }
  p.end();
  // The grain is seeded from `seed`. Since picture() builds the picture anew for each drawing
  // path, both paths must get the same pixels.
  std::mt19937 rng{static_cast<unsigned>(seed)};
  for (int y = inner.top(); y <= inner.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = inner.left(); x <= inner.right(); ++x) {
      // Grain is a shift of -4 to +4 levels, applied equally to all three colour channels.
      const int n = int(rng() % 9) - 4;
      const QRgb c = line[x];
      const int a = qAlpha(c);
      // Clamping each channel to the alpha keeps premultiplied pixels valid (colour never above
      // alpha). RGB32 pixels read back with alpha 255, so there the clamp is just the 0 to 255
      // range.
      line[x] = qRgba(std::clamp(qRed(c) + n, 0, a), std::clamp(qGreen(c) + n, 0, a),
                      std::clamp(qBlue(c) + n, 0, a), a);
    }
  }
  return img;
}

QImage backdrop(QSize size, QImage::Format format) {
  // Every backdrop is the same opaque seed-7 photograph with no margin, converted to the target
  // format under test. Both drawing paths therefore start from identical pixels.
  QImage img = photographLike(size, 7, 0, true).convertToFormat(format);
  return img;
}

// The largest difference of any channel between two pictures, and where it is.
struct Difference {
  // The largest channel difference, in levels. Because the comparison below uses a strict
  // greater-than, `at` keeps the first pixel where this maximum occurs.
  int most = 0;
  QPoint at;
  // Average absolute difference over every channel of every pixel.
  double mean = 0;
};

Difference compare(const QImage& a, const QImage& b) {
  Difference d;
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      // The shifts 0, 8, 16 and 24 take the blue, green, red and alpha bytes of a QRgb in turn.
      for (int shift = 0; shift < 32; shift += 8) {
        const int diff = std::abs(int(p >> shift & 0xff) - int(q >> shift & 0xff));
        sum += diff;
        if (diff > d.most) {
          d.most = diff;
          d.at = QPoint(x, y);
        }
      }
    }
  // The count is four channels per pixel. For example, a 190 x 130 target gives 98,800 values.
  d.mean = sum / (4.0 * a.width() * a.height());
  return d;
}

// Builds the failure message: the largest difference, where it lies, and both pixels there in hex.
std::string describe(const Difference& d, const QImage& ours, const QImage& qt) {
  return "difference " + std::to_string(d.most) + " at (" + std::to_string(d.at.x()) + ", " +
         std::to_string(d.at.y()) + "): ours " +
         QString::number(ours.pixel(d.at), 16).toStdString() + ", Qt's " +
         QString::number(qt.pixel(d.at), 16).toStdString();
}

struct ScaledCase {
  const char* name;
  QSize picture;
  QRectF source;  // empty: the whole picture
  QRectF area;
  // The opacity applies to the whole draw. It goes to ScaledDraw on one side and to
  // QPainter::setOpacity on the other.
  double opacity;
  // Smooth edges correspond to QPainter's Antialiasing hint in qts(). Sharp edges leave that hint
  // off.
  Edges edges;
  bool opaque;  // an RGB32 picture without the transparent margin
};

// Scales from a half to two and a half (below a half Qt samples differently and the player
// leaves those draws to it), opacities, pictures partly outside the target on
// every side, fractional and whole placements, source parts with fractional edges.
const ScaledCase kScaledCases[] = {
    {"SameSizeWholePixels", {120, 80}, {}, {30, 20, 120, 80}, 1, Edges::Sharp, false},
    {"SameSizeHalfPixelOff", {120, 80}, {}, {30.5, 20.25, 120, 80}, 1, Edges::Sharp, false},
    {"DownToSixTenths", {200, 130}, {}, {17.3, 9.8, 120, 78}, 1, Edges::Sharp, false},
    {"DownToHalf", {240, 170}, {}, {40.7, 31.2, 120.5, 85.3}, 0.8, Edges::Sharp, false},
    {"DownALittle", {150, 100}, {}, {10.2, 5.6, 137.4, 91.1}, 0.55, Edges::Sharp, false},
    {"UpByAThird", {90, 60}, {}, {12.9, 8.1, 121, 80}, 1, Edges::Sharp, false},
    {"UpTwoAndAHalf", {48, 32}, {}, {20.4, 11.6, 120, 80}, 0.31, Edges::Sharp, false},
    {"OffTheLeftAndTop", {160, 100}, {}, {-40.6, -25.3, 140, 88}, 1, Edges::Sharp, false},
    {"OffTheRightAndBottom", {160, 100}, {}, {130.2, 85.7, 140, 88}, 0.9, Edges::Sharp, false},
    {"LargerThanTheTarget", {260, 180}, {}, {-20.5, -15.5, 250, 170}, 1, Edges::Sharp, false},
    {"TinySprite", {9, 7}, {}, {50.3, 40.6, 6.2, 5.1}, 0.7, Edges::Sharp, false},
    {"OpaqueSmoothEdges", {200, 120}, {}, {15.3, 12.7, 150.4, 90.2}, 1, Edges::Smooth, true},
    {"OpaqueSmoothEdgesFaded",
     {200, 120},
     {},
     {15.5, 12.5, 150.6, 90.1},
     0.45,
     Edges::Smooth,
     true},
    {"PartOfAPictureSmooth",
     {400, 300},
     {52.4, 31.7, 210.3, 140.2},
     {8.6, 6.2, 170, 113.3},
     1,
     Edges::Smooth,
     true},
    {"PartOfAPictureSharp",
     {400, 300},
     {40, 30, 200, 150},
     {20, 10, 150, 112.5},
     1,
     Edges::Sharp,
     true},
    {"OpaqueSharpEdges", {130, 90}, {}, {25.4, 14.6, 101, 70.2}, 1, Edges::Sharp, true},
    {"ThinSliver", {200, 120}, {}, {60.25, 50.5, 0.7, 30.2}, 1, Edges::Smooth, true},
};

class ScaledDrawing : public testing::TestWithParam<ScaledCase> {
 protected:
  // The target is 190 x 130, smaller than some draw areas. This way cases such as
  // LargerThanTheTarget and OffTheRightAndBottom also exercise clipping at the target's border.
  static constexpr QSize kTarget{190, 130};

  // The default empty clip is passed straight into ScaledDraw. The tile test instead passes one
  // quadrant per call.
  QImage ours(const ScaledCase& c, QImage::Format format, DrawLoops loops,
              const QRect& clip = {}) const {
    QImage target = backdrop(kTarget, format);
    ScaledDraw d{sourceOf(c), c.area, c.opacity, c.edges, clip};
    drawScaled(target, picture(c), d, loops);
    return target;
  }

  // The reference drawing always uses smooth pixmap scaling, and adds antialiasing only for
  // smooth-edged cases. Opacity is set before drawImage so that the draw uses it.
  QImage qts(const ScaledCase& c, QImage::Format format) const {
    QImage target = backdrop(kTarget, format);
    QPainter p(&target);
    p.setRenderHints(QPainter::SmoothPixmapTransform |
                     (c.edges == Edges::Smooth ? QPainter::Antialiasing : QPainter::RenderHints()));
    p.setOpacity(c.opacity);
    p.drawImage(c.area, picture(c), sourceOf(c));
    return target;
  }

  static QImage picture(const ScaledCase& c) {
    // The picture width doubles as the seed, and sprites get a 2-pixel transparent margin. For
    // example, TinySprite is 9 x 7 with seed 9 and pad 2.
    return photographLike(c.picture, c.picture.width(), c.opaque ? 0 : 2, c.opaque);
  }
  static QRectF sourceOf(const ScaledCase& c) {
    // A default QRectF is empty, so cases without a source part draw the whole picture, from (0,
    // 0) to its width and height.
    return c.source.isEmpty() ? QRectF(QPointF(0, 0), QSizeF(c.picture)) : c.source;
  }
};

TEST_P(ScaledDrawing, MatchesQPainterWithinTwoLevels) {
  const ScaledCase& c = GetParam();
  // Each case is checked on both target formats, since blending onto an opaque target and onto a
  // premultiplied one are separate routes.
  for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
    SCOPED_TRACE(format == QImage::Format_RGB32 ? "RGB32 target" : "ARGB32 target");
    const QImage mine = ours(c, format, DrawLoops::Best), theirs = qts(c, format);
    const Difference d = compare(mine, theirs);
    // Up to two levels per channel of rounding difference are allowed against Qt.
    EXPECT_LE(d.most, 2) << describe(d, mine, theirs);
  }
}

TEST_P(ScaledDrawing, PlainLoopsGiveTheSamePixelsAsVectorLoops) {
  const ScaledCase& c = GetParam();
  const QImage vector = ours(c, QImage::Format_RGB32, DrawLoops::Best);
  const QImage plain = ours(c, QImage::Format_RGB32, DrawLoops::Plain);
  const Difference d = compare(vector, plain);
  // The plain loops and the vector loops must agree exactly, with no tolerance at all.
  EXPECT_EQ(d.most, 0) << describe(d, vector, plain);
}

// Drawn in four tiles, each limited to its own clip, the picture is the very same as drawn
// whole: no seam where the tiles meet.
TEST_P(ScaledDrawing, TilesMeetWithoutASeam) {
  const ScaledCase& c = GetParam();
  const QImage whole = ours(c, QImage::Format_RGB32, DrawLoops::Best);
  QImage tiled = backdrop(kTarget, QImage::Format_RGB32);
  const int splitX = 71, splitY = 53;  // away from block boundaries of 8
  // The four quadrants meet at (71, 53). The far tiles are 400 wide and tall, so together they
  // reach past the 190 x 130 target and cover all of it.
  for (const QRect& clip : {QRect(0, 0, splitX, splitY), QRect(splitX, 0, 400, splitY),
                            QRect(0, splitY, splitX, 400), QRect(splitX, splitY, 400, 400)})
    drawScaled(tiled, picture(c), {sourceOf(c), c.area, c.opacity, c.edges, clip});
  const Difference d = compare(whole, tiled);
  EXPECT_EQ(d.most, 0) << describe(d, whole, tiled);
}

// Each instantiated test is named after its case's `name`, e.g.
// Cases/ScaledDrawing.MatchesQPainterWithinTwoLevels/TinySprite.
INSTANTIATE_TEST_SUITE_P(Cases, ScaledDrawing, testing::ValuesIn(kScaledCases),
                         [](const testing::TestParamInfo<ScaledCase>& info) {
                           return std::string(info.param.name);
                         });

struct TurnCase {
  const char* name;
  double turn;     // degrees about the axis
  QPointF anchor;  // fraction of the card the axis passes through
  // Uniform scale applied after the turn, about the same anchor point.
  double scale;
  double opacity;
  // When true, the card turns about the X axis; otherwise it turns about the Y axis.
  bool horizontalAxis;
};

const TurnCase kTurnCases[] = {
    {"SlightlyAboutTheMiddle", 12, {0.5, 0.5}, 1, 1, false},
    {"HalfAboutTheLeftEdge", -45, {0, 0.5}, 1, 1, false},
    {"NearlyEdgeOnAboutTheRightEdge", 84, {1, 0.5}, 0.9, 0.8, false},
    {"PastEdgeOn", 100, {0.5, 0.5}, 1, 1, false},
    {"ScaledDownAndFaded", 35, {0.3, 0.5}, 0.6, 0.5, false},
    {"AboutAHorizontalAxis", 40, {0.5, 0.5}, 1, 1, true},
    {"AboutTheTopEdge", -60, {0.5, 0}, 0.8, 0.7, true},
};

class TurnedDrawing : public testing::TestWithParam<TurnCase> {
 protected:
  static constexpr QSize kTarget{320, 220};
  const QRectF rect{60, 40, 200, 140};
  // A 180 x 126 card is drawn into a 200 x 140 rectangle, so every case also includes a slight
  // scale-up before the transform.
  const QImage card = photographLike({180, 126}, 3, 2, false);

  // The transform moves the anchor to the origin, scales, turns about the chosen axis, then moves
  // back to the anchor shifted by (3.3, -2.6) so the result does not land on whole pixels. For the
  // anchor (0.5, 0.5), the anchor point is (160, 110).
  QTransform transform(const TurnCase& c) const {
    const QPointF a(rect.left() + c.anchor.x() * rect.width(),
                    rect.top() + c.anchor.y() * rect.height());
    QTransform t;
    t.translate(a.x() + 3.3, a.y() - 2.6);
    t.rotate(c.turn, c.horizontalAxis ? Qt::XAxis : Qt::YAxis);
    t.scale(c.scale, c.scale);
    t.translate(-a.x(), -a.y());
    // the host's scale, as the player draws a 1920 x 1080 canvas into a smaller picture
    return t * QTransform::fromScale(0.83, 0.83);
  }

  QImage ours(const TurnCase& c, DrawLoops loops, const QRect& clip = {}) const {
    QImage target = backdrop(kTarget, QImage::Format_RGB32);
    // The card, its rectangle and the full transform all go to the player's own turned drawing,
    // optionally limited to a clip.
    drawTurned(target, card, rect, transform(c), c.opacity, clip, loops);
    return target;
  }
};

TEST_P(TurnedDrawing, KeepsEveryLineStraight) {
  // Every case's transform, host scale included, must be accepted as a turn about a single axis.
  EXPECT_TRUE(turnsAboutAnAxis(transform(GetParam())));
}

TEST_P(TurnedDrawing, MatchesQPainterWithinTwoLevels) {
  const TurnCase& c = GetParam();
  const QImage mine = ours(c, DrawLoops::Best);
  QImage theirs = backdrop(kTarget, QImage::Format_RGB32);
  QPainter p(&theirs);
  // The reference uses only smooth pixmap scaling, without antialiasing, under the same transform
  // and opacity.
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setOpacity(c.opacity);
  p.setTransform(transform(c));
  p.drawImage(rect, card);
  p.end();
  const Difference d = compare(mine, theirs);
  EXPECT_LE(d.most, 2) << describe(d, mine, theirs);
}

TEST_P(TurnedDrawing, PlainLoopsGiveTheSamePixelsAsVectorLoops) {
  const TurnCase& c = GetParam();
  const QImage vector = ours(c, DrawLoops::Best), plain = ours(c, DrawLoops::Plain);
  const Difference d = compare(vector, plain);
  EXPECT_EQ(d.most, 0) << describe(d, vector, plain);
}

TEST_P(TurnedDrawing, TilesMeetWithoutASeam) {
  const TurnCase& c = GetParam();
  const QImage whole = ours(c, DrawLoops::Best);
  QImage tiled = backdrop(kTarget, QImage::Format_RGB32);
  // The tiles meet at (133, 97), which lies inside the card's drawn area for these cases. The
  // 400-sized tiles reach past the 320 x 220 target.
  for (const QRect& clip : {QRect(0, 0, 133, 97), QRect(133, 0, 400, 97), QRect(0, 97, 133, 400),
                            QRect(133, 97, 400, 400)})
    drawTurned(tiled, card, rect, transform(c), c.opacity, clip);
  const Difference d = compare(whole, tiled);
  EXPECT_EQ(d.most, 0) << describe(d, whole, tiled);
}

INSTANTIATE_TEST_SUITE_P(Cases, TurnedDrawing, testing::ValuesIn(kTurnCases),
                         [](const testing::TestParamInfo<TurnCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(TurnedDrawingAxes, ARotationInThePlaneIsNoTurnAboutAnAxis) {
  QTransform t;
  // A turn about the Y axis followed by a 5-degree rotation in the plane is rejected. An unequal
  // scale on its own still counts as a turn about an axis.
  t.rotate(20, Qt::YAxis);
  t.rotate(5);
  EXPECT_FALSE(turnsAboutAnAxis(t));
  EXPECT_TRUE(turnsAboutAnAxis(QTransform::fromScale(2, 0.5)));
}

}  // namespace
}  // namespace solvane
