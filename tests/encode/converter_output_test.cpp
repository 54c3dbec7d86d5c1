// Every output kind is encoded from a short generated album and reopened with libavformat.
#include <cmath>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "encode/converter.h"
#include "support/converter_test_album.h"
#include "support/fixtures.h"
#include "support/media_fixtures.h"

namespace solvane {
namespace {

using test::ScratchDir;

// One row per output kind: the preset (empty for AVI), the TV standard, the file ending, and the
// names libavformat should report on reopening. audioCodec and sampleRate are only checked when
// withSound is set.
struct KindCase {
  const char* name;
  std::optional<FormatPreset> preset;
  TvStandard standard;
  const char* ending;
  const char* container;
  const char* videoCodec;
  const char* audioCodec;
  int sampleRate;
  bool withSound;
};

// Names each instantiation after its row, so a failure reads as
// EveryKind/ConverterKinds.AlbumReopensWithExpectedStreamsLengthAndPictures/VcdPalSound.
std::string caseName(const testing::TestParamInfo<KindCase>& info) { return info.param.name; }

// Output frame that shows picture k: NTSC repeats pictures so 25 of them fill one second.
long long outputFrameOf(int k, double frameRate) {
  // Worked example: k = 17 at 30000/1001 gives 17 × 29.97 / 25 ≈ 20.38, so output frame 21; at 25
  // fps it is exactly 17. The 1e-9 stops an exact product from rising to the next frame through
  // floating error.
  return static_cast<long long>(std::ceil(k * frameRate / 25.0 - 1e-9));
}

class ConverterKinds : public testing::TestWithParam<KindCase> {};

TEST_P(ConverterKinds, AlbumReopensWithExpectedStreamsLengthAndPictures) {
  const KindCase& c = GetParam();
  ScratchDir dir;
  test::AlbumPlan plan;
  plan.preset = c.preset;
  plan.standard = c.standard;
  plan.pictures = 30;  // 1.2 s
  if (c.withSound) {
    // The 44.1 kHz stereo source must come out at 48000 for the DVD rows and at 44100 for the
    // others, always with two channels.
    test::makeToneMp3(dir / "song.mp3", 2.0, 44100, 2);
    plan.songs = {dir / "song.mp3"};
  }
  const auto output = dir / (std::string("album.") + c.ending);
  const test::AlbumResult result = test::convertAlbum(plan, output, dir / "frame.bmp");
  ASSERT_TRUE(result.ok) << result.errorText.toStdString();
  EXPECT_EQ(result.error, 0);
  EXPECT_FALSE(std::filesystem::exists(output.string() + ".part"));

  // Only the MPEG presets know NTSC; AVI always runs at 25.
  const bool ntsc = c.preset && c.standard == TvStandard::Ntsc;
  const double rate = ntsc ? 30000.0 / 1001.0 : 25.0;
  const int k = 17;
  // Only the frame that should show picture 17 is decoded, so facts.pictures holds one image.
  const test::MediaFacts facts = test::readMedia(output, {outputFrameOf(k, rate)});
  // A position of 0 means the reported container name only has to begin with the expected one.
  EXPECT_EQ(facts.container.find(c.container), 0u) << facts.container;
  ASSERT_TRUE(facts.video.present);
  EXPECT_EQ(facts.video.codec, c.videoCodec);
  EXPECT_EQ(facts.video.width, 320);
  EXPECT_EQ(facts.video.height, 180);
  EXPECT_NEAR(facts.video.frameRate, rate, 0.01);
  // Thirty pictures at 25 per second last 1.2 s at either frame rate, with a tolerance of one
  // picture (0.04 s).
  EXPECT_NEAR(facts.video.seconds(), 30 / 25.0, 1 / 25.0);

  ASSERT_EQ(facts.pictures.size(), 1u);
  const QImage& shown = facts.pictures[0];
  // This is the centre pixel of the 320 × 180 frame. A distance of 12 leaves room for lossy
  // coding.
  EXPECT_LE(test::colourDistance(shown.pixel(160, 90), test::pictureColour(k)), 12)
      << std::hex << shown.pixel(160, 90) << " vs " << test::pictureColour(k);

  EXPECT_EQ(facts.audio.present, c.withSound);
  if (c.withSound) {
    EXPECT_EQ(facts.audio.codec, c.audioCodec);
    EXPECT_EQ(facts.audio.sampleRate, c.sampleRate);
    EXPECT_EQ(facts.audio.channels, 2);
    // The 2 s song stops with the 1.2 s of pictures.
    EXPECT_NEAR(double(facts.audio.samples) / facts.audio.sampleRate, 1.2, 0.1);
  }
}

// AviSilent sets Ntsc, but with no preset it is still expected at 25 fps.
const KindCase kKinds[] = {
    {"VcdPalSound", FormatPreset::Vcd, TvStandard::Pal, "mpg", "mpeg", "mpeg1video", "mp2", 44100,
     true},
    {"VcdNtscSilent", FormatPreset::Vcd, TvStandard::Ntsc, "mpg", "mpeg", "mpeg1video", "mp2",
     44100, false},
    {"VcdNtscSound", FormatPreset::Vcd, TvStandard::Ntsc, "mpg", "mpeg", "mpeg1video", "mp2", 44100,
     true},
    {"SvcdPalSilent", FormatPreset::Svcd, TvStandard::Pal, "mpg", "mpeg", "mpeg2video", "mp2",
     44100, false},
    {"SvcdNtscSound", FormatPreset::Svcd, TvStandard::Ntsc, "mpg", "mpeg", "mpeg2video", "mp2",
     44100, true},
    {"DvdPalSound", FormatPreset::Dvd, TvStandard::Pal, "mpg", "mpeg", "mpeg2video", "ac3", 48000,
     true},
    {"DvdPalSilent", FormatPreset::Dvd, TvStandard::Pal, "mpg", "mpeg", "mpeg2video", "ac3", 48000,
     false},
    {"DvdNtscSound", FormatPreset::Dvd, TvStandard::Ntsc, "mpg", "mpeg", "mpeg2video", "ac3", 48000,
     true},
    {"AviSound", std::nullopt, TvStandard::Pal, "avi", "avi", "mpeg4", "mp3", 44100, true},
    {"AviSilent", std::nullopt, TvStandard::Ntsc, "avi", "avi", "mpeg4", "mp3", 44100, false},
};
INSTANTIATE_TEST_SUITE_P(EveryKind, ConverterKinds, testing::ValuesIn(kKinds), caseName);

}  // namespace
}  // namespace solvane
