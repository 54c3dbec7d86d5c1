// A host paints frame after frame into the same few pictures. A frame is a function of the
// movie, its pictures and the frame number alone: nothing of what a picture held before may
// show through, not even at the edges where the opening picture meets the frame's border.
#include <algorithm>
#include <cstdlib>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "support/player_fixtures.h"
#include "templates/bar_list.h"
#include "templates/ini_reader.h"
#include "templates/package.h"
#include "templates/template_player.h"

namespace solvane {
namespace {

const QString kLibrary = QStringLiteral(SOLVANE_BIN_DIR "/smxcwjj");

// A photograph with detail everywhere, so a part left from an earlier frame shows.
void writeDetailedPhoto(const std::filesystem::path& path, QSize size, int seed) {
  QImage img(size, QImage::Format_RGB32);
  QPainter p(&img);
  QLinearGradient g(0, 0, size.width(), size.height());
  g.setColorAt(0, QColor::fromHsv(seed * 53 % 360, 200, 240));
  g.setColorAt(1, QColor::fromHsv((seed * 53 + 150) % 360, 220, 90));
  p.fillRect(img.rect(), g);
  p.setPen(QPen(Qt::white, 3));
  for (int x = 0; x < size.width(); x += 23) p.drawLine(x, 0, size.width() - x, size.height());
  p.end();
  ASSERT_TRUE(img.save(QString::fromStdString(path.string()), "JPEG", 90));
}

// The first pixel where two frames differ, for the failure message.
std::string firstDifference(const QImage& a, const QImage& b) {
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) +
               "): " + QString::number(a.pixel(x, y), 16).toStdString() + " against " +
               QString::number(b.pixel(x, y), 16).toStdString();
  return "no difference";
}

class ReusedTargets : public testing::Test {
 protected:
  // Stages shipped template `name` with detailed photographs and loads it at `size`.
  void load(const QString& name, QSize size) {
    const QString ini = dir.qpath() + "/p.ini";
    unpack_package(kLibrary + "/wj_0_or_2/wjj_02/" + name, dir.qpath() + "/mid.rar", ini);
    const IniFile p = IniFile::load(ini);
    const QStringList widths = split_bar_list(p.value("1", "xpkd"));
    const QStringList heights = split_bar_list(p.value("1", "xpgd"));
    for (int k = 1; k <= widths.size(); ++k) {
      const int w = widths[k - 1].toInt(), h = heights[k - 1].toInt();
      writeDetailedPhoto(stage.slotPicture(k), {w ? w / 3 : 640, h ? h / 3 : 360}, k);
    }
    unpack_package(kLibrary + "/wj_0_or_2/wjj_01/" + name, dir.qpath() + "/mid.rar",
                   stage.moviePath);
    player.setSize(size);
    player.setMovie(stage.moviePath);
  }

  test::ScratchDir dir;
  test::StagedMovie stage = test::stageMovie(dir.path(), "");
  TemplatePlayer player;
};

TEST_F(ReusedTargets, EveryShippedTemplatePaintsTheSameFrameIntoAReusedPicture) {
  writeDetailedPhoto(stage.openingPicture, {640, 360}, 99);
  const QStringList names =
      QDir(kLibrary + "/wj_0_or_2/wjj_02").entryList({"*.rar"}, QDir::Files, QDir::Name);
  ASSERT_GE(names.size(), 40) << "library not built under " << kLibrary.toStdString();
  const QSize size(320, 180);
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    load(name, size);
    // Two pictures in turn, as a host with a queue paints: each holds the frame before last.
    QImage targets[2] = {QImage(size, QImage::Format_RGB32), QImage(size, QImage::Format_RGB32)};
    for (int f = 0; f < player.TotalFrames(); f += 2) {
      player.setFrameNum(f);
      QImage& target = targets[f / 2 % 2];
      player.paint(target);
      const QImage fresh = player.grab();
      ASSERT_TRUE(target == fresh) << "frame " << f << ": " << firstDifference(target, fresh);
    }
  }
}

// The mean difference of all channels of two pictures of one size, in levels.
double meanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* p = a.constScanLine(y);
    const auto* q = b.constScanLine(y);
    for (qsizetype i = 0; i < a.bytesPerLine(); ++i) sum += std::abs(int(p[i]) - int(q[i]));
  }
  return sum / double(a.height() * a.bytesPerLine());
}

// The player draws scaled and turned pictures with loops of its own and leaves the rest to
// QPainter; frames painted that way look like frames QPainter paints whole.
TEST_F(ReusedTargets, EveryShippedTemplatePaintsAsQPainterPaintsIt) {
  writeDetailedPhoto(stage.openingPicture, {1920, 1080}, 99);
  const QStringList names =
      QDir(kLibrary + "/wj_0_or_2/wjj_02").entryList({"*.rar"}, QDir::Files, QDir::Name);
  ASSERT_GE(names.size(), 40) << "library not built under " << kLibrary.toStdString();
  const QSize size(640, 360);
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    load(name, size);
    double sum = 0, worst = 0;
    int frames = 0;
    for (int f = 0; f < player.TotalFrames(); f += 9, ++frames) {
      player.setFrameNum(f);
      player.setPictureDrawing(PictureDrawing::Own);
      const QImage own = player.grab();
      player.setPictureDrawing(PictureDrawing::Painter);
      const QImage painter = player.grab();
      const double d = meanDifference(own, painter);
      sum += d;
      worst = std::max(worst, d);
    }
    player.setPictureDrawing(PictureDrawing::Own);
    EXPECT_LE(sum / frames, 2.0) << "worst frame " << worst;
    EXPECT_LE(worst, 4.0);
  }
}

// The player keeps track of what it left in a picture, and copies back only what a frame drew;
// a host that writes into the picture in between (a caption, say) gets it painted whole again.
TEST_F(ReusedTargets, APictureWrittenByTheHostInBetweenIsPaintedWhole) {
  writeDetailedPhoto(stage.openingPicture, {640, 360}, 99);
  const QStringList names =
      QDir(kLibrary + "/wj_0_or_2/wjj_02").entryList({"*.rar"}, QDir::Files, QDir::Name);
  ASSERT_FALSE(names.isEmpty()) << "library not built under " << kLibrary.toStdString();
  const QSize size(320, 180);
  load(names.last(), size);
  QImage target(size, QImage::Format_RGB32);
  for (const int f : {player.TotalFrames() * 6 / 10, player.TotalFrames() * 6 / 10 + 1}) {
    player.setFrameNum(f);
    player.paint(target);
    QPainter host(&target);
    host.fillRect(target.rect(), Qt::red);
  }
  player.setFrameNum(player.TotalFrames() * 6 / 10 + 2);
  player.paint(target);
  const QImage fresh = player.grab();
  EXPECT_TRUE(target == fresh) << firstDifference(target, fresh);
}

}  // namespace
}  // namespace solvane
