// The album prepares its next movie while the current one plays; the opening picture, which the
// current movie leaves only at its end, is added when the next one starts. Frames of a movie
// prepared ahead are the very frames of the same movie loaded at its turn, and files changed in
// between are not missed.
#include <QImage>

#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "support/player_fixtures.h"
#include "templates/template_player.h"

namespace solvane {
namespace {

// A background baked once, a card with border and shadow, a star, and the opening picture
// turned away about its left edge, as a hand-over does.
const QByteArray kMovie =
    R"({"format": "solvane-movie", "version": 2, "name": "Ahead", "frames": 30,
  "layers": [
    {"kind": "gradient", "stops": [[0, "#203040"], [1, "#a0b0c0"]]},
    {"kind": "picture", "source": "picture_1", "box": [300, 200, 1000, 600],
     "border": {"width": 12, "color": "#ffffff"},
     "shadow": {"blur": 20, "offset": [0, 10], "opacity": 0.4},
     "scale": [[0, 1], [29, 1.1]]},
    {"kind": "shape", "shape": "star", "box": [100, 100, 200, 200], "color": "#ffcc00"},
    {"kind": "picture", "source": "picture_0", "end": 20, "anchor": [0, 0.5],
     "turn": [[0, 0], [20, -90, "in"]]}]})";

class PreparedAhead : public testing::Test {
 protected:
  // Every frame of the movie as a player that loads it only now paints it.
  std::vector<QImage> framesLoadedNow() {
    TemplatePlayer fresh;
    fresh.setSize(kSize);
    fresh.setMovie(stage.moviePath);
    return framesOf(fresh);
  }

  static std::vector<QImage> framesOf(TemplatePlayer& player) {
    std::vector<QImage> frames;
    for (int f = 0; f < player.TotalFrames(); ++f) {
      player.setFrameNum(f);
      frames.push_back(player.grab());
    }
    return frames;
  }

  void expectSameFrames(TemplatePlayer& player) {
    const std::vector<QImage> expected = framesLoadedNow();
    const std::vector<QImage> got = framesOf(player);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t f = 0; f < got.size(); ++f) EXPECT_TRUE(got[f] == expected[f]) << "frame " << f;
  }

  static constexpr QSize kSize{480, 270};
  test::ScratchDir dir;
  test::StagedMovie stage = test::stageMovie(dir.path(), kMovie);
};

TEST_F(PreparedAhead, TheOpeningPictureLeftAfterwardsIsShown) {
  test::writeJpeg(stage.slotPicture(1), {1000, 600}, QColor(40, 160, 90));
  test::writeJpeg(stage.openingPicture, {1920, 1080}, Qt::black);
  TemplatePlayer player;
  player.setSize(kSize);
  player.prepareAhead(stage.moviePath);
  // The movie before ends and leaves its last picture while this one is prepared.
  test::writeJpeg(stage.openingPicture, {1920, 1080}, QColor(200, 60, 40));
  player.setMovie(stage.moviePath);
  expectSameFrames(player);
  player.setFrameNum(0);
  EXPECT_TRUE(test::closeColour(player.grab().pixel(kSize.width() / 2, kSize.height() / 2),
                                qRgb(200, 60, 40)));
}

// Whether the preparation read the picture before or after it changed, the movie shows the
// picture as it is when the movie starts.
TEST_F(PreparedAhead, ASlotPictureChangedInBetweenIsLoadedAfresh) {
  test::writeJpeg(stage.slotPicture(1), {1000, 600}, QColor(40, 160, 90));
  test::writeJpeg(stage.openingPicture, {1920, 1080}, QColor(30, 30, 30));
  TemplatePlayer player;
  player.setSize(kSize);
  player.prepareAhead(stage.moviePath);
  test::writeJpeg(stage.slotPicture(1), {1000, 600}, QColor(30, 60, 220));
  player.setMovie(stage.moviePath);
  expectSameFrames(player);
  player.setFrameNum(29);
  EXPECT_TRUE(test::closeColour(player.grab().pixel(kSize.width() / 2, kSize.height() / 2),
                                qRgb(30, 60, 220)));
}

TEST_F(PreparedAhead, AMovieWithoutAnOpeningPictureOrUnreadablePicturesStillPlays) {
  // The slot picture is missing: the place stays empty and the host is told, as when loaded
  // at its turn.
  test::writeJpeg(stage.openingPicture, {1920, 1080}, QColor(30, 30, 30));
  TemplatePlayer player;
  player.setSize(kSize);
  player.prepareAhead(stage.moviePath);
  player.setMovie(stage.moviePath);
  EXPECT_EQ(player.missingPictures().size(), 1);
  expectSameFrames(player);
}

TEST_F(PreparedAhead, AnotherMovieLoadedMeanwhileLeavesThePreparedOneAlone) {
  test::writeJpeg(stage.slotPicture(1), {1000, 600}, QColor(40, 160, 90));
  test::writeJpeg(stage.openingPicture, {1920, 1080}, QColor(30, 30, 30));
  const test::StagedMovie other = test::stageMovie(dir.path() / "other", kMovie);
  test::writeJpeg(other.slotPicture(1), {1000, 600}, QColor(220, 220, 40));
  test::writeJpeg(other.openingPicture, {1920, 1080}, QColor(30, 30, 30));
  TemplatePlayer player;
  player.setSize(kSize);
  player.prepareAhead(stage.moviePath);
  player.setMovie(other.moviePath);
  player.setMovie(stage.moviePath);
  expectSameFrames(player);
}

}  // namespace
}  // namespace solvane
