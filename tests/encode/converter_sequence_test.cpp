// Picture sequences, the MPEG stream flavours, pictures read from disk and the sound track.
#include <gtest/gtest.h>

#include "encode/converter.h"
#include "support/converter_test_album.h"
#include "support/fixtures.h"
#include "support/media_fixtures.h"

namespace solvane {
namespace {

using test::ScratchDir;

// Names are sorted as plain strings, so "100.BMP" comes before "98.BMP"; the numbering test below
// depends on that order.
std::vector<std::string> folderNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// tolerance is the colour distance allowed at the checked pixel: 6 for lossy JPEG and 0 for the
// lossless formats.
struct SequenceCase {
  const char* ending;
  const char* codec;
  int tolerance;
};

class PictureSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(PictureSequence, WritesNumberedPicturesOfEveryFrameAtTheirOwnSize) {
  const SequenceCase& c = GetParam();
  ScratchDir dir;
  std::filesystem::create_directory(dir / "album");
  test::AlbumPlan plan;
  plan.width = 0;  // no frame size call: the pictures keep their size
  plan.pictures = 4;
  test::writeFile(dir / "song.mp3", "not even a song");
  plan.songs = {dir / "song.mp3"};  // a sequence has no sound: the song is not read at all
  const std::string ending = c.ending;
  const test::AlbumResult result =
      test::convertAlbum(plan, dir / "album" / ("01." + ending), dir / "frame.bmp");
  ASSERT_TRUE(result.ok) << result.errorText.toStdString();

  // Numbering starts from the "01" in the given name and keeps two digits for all four pictures.
  const std::vector<std::string> expected = {"01." + ending, "02." + ending, "03." + ending,
                                             "04." + ending};
  EXPECT_EQ(folderNames(dir / "album"), expected);
  for (int k = 0; k < 4; ++k) {
    // Each file holds one picture, so frame 0 is decoded, and expected[k] must show picture k.
    const test::MediaFacts facts = test::readMedia(dir / "album" / expected[k], {0});
    EXPECT_EQ(facts.video.codec, c.codec);
    // No frame size was set, so every file keeps the generated picture's own size.
    EXPECT_EQ(facts.video.width, test::kPictureWidth);
    EXPECT_EQ(facts.video.height, test::kPictureHeight);
    ASSERT_EQ(facts.pictures.size(), 1u);
    EXPECT_LE(test::colourDistance(facts.pictures[0].pixel(100, 100), test::pictureColour(k)),
              c.tolerance);
  }
}

// The upper-case ending selects the format; the codec is the name libavformat reports when the
// file is reopened.
const SequenceCase kSequences[] = {
    {"JPG", "mjpeg", 6}, {"BMP", "bmp", 0}, {"TGA", "targa", 0}, {"PCX", "pcx", 0}};
INSTANTIATE_TEST_SUITE_P(EveryFormat, PictureSequence, testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.ending); });

// The luminance table a quality-90 JPEG carries, in the zigzag order of the file.
TEST(PictureSequence, JpegPicturesUseTheQuality90Tables) {
  ScratchDir dir;
  test::AlbumPlan plan;
  plan.width = 0;
  plan.pictures = 1;
  ASSERT_TRUE(test::convertAlbum(plan, dir / "01.JPG", dir / "frame.bmp").ok);
  const QByteArray bytes = test::readFile(dir / "01.JPG");
  // Finds the first DQT marker. After its two marker bytes come two length bytes and one
  // precision/table byte, so the 64 table entries start at dqt + 5.
  const qsizetype dqt = bytes.indexOf(QByteArray("\xff\xdb", 2));
  ASSERT_GE(dqt, 0);
  const auto entry = [&](int zigzag) {
    return static_cast<unsigned char>(bytes[dqt + 5 + zigzag]);
  };
  // Standard luminance entries 11, 12, 14 (zigzag 1, 2, 3) and 99 (zigzag 63) at quality 90.
  EXPECT_EQ(entry(1), 2);
  EXPECT_EQ(entry(2), 2);
  EXPECT_EQ(entry(3), 3);
  EXPECT_EQ(entry(63), 20);
}

TEST(PictureSequence, NumbersGrowPastTheFirstFilesDigits) {
  ScratchDir dir;
  test::AlbumPlan plan;
  plan.width = 0;
  plan.pictures = 3;
  // Starting at 98, three pictures are numbered 98, 99 and 100: the third name gains a digit
  // instead of wrapping to 00.
  ASSERT_TRUE(test::convertAlbum(plan, dir / "98.BMP", dir / "frame.bmp").ok);
  EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"100.BMP", "98.BMP", "99.BMP"}));
}

// The first pack header tells MPEG-1 system streams (0010 marker) from MPEG-2 program streams
// (01 marker); DVD streams also carry navigation packs (private stream 2).
struct FlavourCase {
  // true when the first pack header must carry the MPEG-2 marker.
  FormatPreset preset;
  bool mpeg2;
  // true when the file must contain a private stream 2 start code somewhere.
  bool navigation;
};

class MpegFlavour : public testing::TestWithParam<FlavourCase> {};

TEST_P(MpegFlavour, PackHeadersAndNavigationPacksMatchTheKind) {
  ScratchDir dir;
  test::AlbumPlan plan;
  plan.preset = GetParam().preset;
  plan.pictures = 10;
  ASSERT_TRUE(test::convertAlbum(plan, dir / "album.mpg", dir / "frame.bmp").ok);
  const QByteArray bytes = test::readFile(dir / "album.mpg");
  // Every stream must open with the pack start code; byte 4 is the first byte after it.
  ASSERT_TRUE(bytes.startsWith(QByteArray("\x00\x00\x01\xba", 4)));
  const auto marker = static_cast<unsigned char>(bytes[4]);
  // The top two bits are compared: 01 is an MPEG-2 pack, while an MPEG-1 pack starts with 0010, so
  // the masked value is not 0x40.
  EXPECT_EQ((marker & 0xC0) == 0x40, GetParam().mpeg2);
  // The whole file is searched, not just the first pack.
  EXPECT_EQ(bytes.contains(QByteArray("\x00\x00\x01\xbf", 4)), GetParam().navigation);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MpegFlavour,
                         testing::Values(FlavourCase{FormatPreset::Vcd, false, false},
                                         FlavourCase{FormatPreset::Svcd, true, false},
                                         FlavourCase{FormatPreset::Dvd, true, true}));

TEST(ConverterPictures, PlainListOfPictureFilesOnDiskBecomesAVideo) {
  ScratchDir dir;
  // Each picture is saved in a different format, so all three readers are exercised.
  const char* formats[] = {"JPG", "PNG", "BMP"};
  Converter converter;
  FrameList frames;
  for (int k = 0; k < 3; ++k) {
    const auto file = dir / ("photo" + std::to_string(k) + "." + formats[k]);
    // Picture k in its album colour, at 640 × 360, which has the same shape as the 320 × 180
    // output, so it needs no bars.
    ASSERT_TRUE(test::albumPicture(k, 640, 360)
                    .save(QString::fromStdString(file.string()), formats[k], 95));
    frames.add(QString::fromStdString(file.string()), kListPicture);
  }
  EXPECT_EQ(frames.getFrameCount(), 3);
  std::vector<int> order;
  // The source is asked for index i. Indices 0–2 give a file and index 3 calls finished(), which
  // ends the video, so four calls are expected.
  converter.assignVideoSource([&](VideoSource& s, int i) {
    order.push_back(i);
    if (auto name = frames.getName(i))
      s.setFile(*name);
    else
      s.finished();
  });
  std::vector<QRgb> seen;
  // Only pictures that were actually set reach this callback, so finished() adds no entry.
  converter.assignVideoFunc(
      [&](int, const QImage& picture) { seen.push_back(picture.pixel(10, 10)); });
  converter.setVideoFormat(320, 180, 32);
  const QString out = QString::fromStdString((dir / "photos.avi").string());
  converter.setVideoFileName(out);
  ASSERT_TRUE(converter.convert()) << converter.getErrorStr().toStdString();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  ASSERT_EQ(seen.size(), 3u);

  // Frames 0, 1 and 2 are decoded so each can be checked against its own picture's colour.
  const test::MediaFacts facts = test::readMedia(dir / "photos.avi", {0, 1, 2});
  EXPECT_EQ(facts.video.frames, 3);
  ASSERT_EQ(facts.pictures.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_LE(test::colourDistance(facts.pictures[k].pixel(160, 90), test::pictureColour(k)), 12)
        << k;
  }
}

// A 200 × 400 picture scaled to a height of 180 is 90 pixels wide. The test expects black at x 20
// and the picture at the centre, x 160.
TEST(ConverterPictures, PictureOfAnotherShapeIsFittedWithBlackBars) {
  ScratchDir dir;
  const auto file = dir / "portrait.png";
  ASSERT_TRUE(test::albumPicture(3, 200, 400).save(QString::fromStdString(file.string())));
  Converter converter;
  converter.assignVideoSource([&](VideoSource& s, int i) {
    if (i == 0)
      s.setFile(QString::fromStdString(file.string()));
    else
      s.finished();
  });
  converter.setVideoFormat(320, 180, 32);
  converter.setVideoFileName(QString::fromStdString((dir / "a.avi").string()));
  ASSERT_TRUE(converter.convert()) << converter.getErrorStr().toStdString();
  const test::MediaFacts facts = test::readMedia(dir / "a.avi", {0});
  ASSERT_EQ(facts.pictures.size(), 1u);
  EXPECT_LE(test::colourDistance(facts.pictures[0].pixel(20, 90), qRgb(0, 0, 0)), 12);
  EXPECT_LE(test::colourDistance(facts.pictures[0].pixel(160, 90), test::pictureColour(3)), 12);
}

// --- Sound track -------------------------------------------------------------------------------

TEST(ConverterSound, SongsOfDifferentRatesAndChannelsAreJoinedWithoutGaps) {
  ScratchDir dir;
  // Three songs at three rates (22050, 48000, 32000) and mixed channel counts, lasting 0.6 + 0.6 +
  // 0.5 = 1.7 s in all.
  test::makeToneWav(dir / "mono.wav", 0.6, 22050, 1);
  test::makeToneMp3(dir / "stereo.mp3", 0.6, 48000, 2);
  test::makeToneWav(dir / "again.wav", 0.5, 32000, 2);
  test::AlbumPlan plan;
  plan.preset = FormatPreset::Dvd;
  plan.pictures = 10;  // 0.4 s of pictures, the songs play on
  // With truncate off, the sound runs past the 0.4 s of pictures, so the whole 1.7 s is expected.
  plan.truncate = false;
  plan.songs = {dir / "mono.wav", dir / "stereo.mp3", dir / "again.wav"};
  ASSERT_TRUE(test::convertAlbum(plan, dir / "album.mpg", dir / "frame.bmp").ok);
  const test::MediaFacts facts = test::readMedia(dir / "album.mpg");
  EXPECT_NEAR(double(facts.audio.samples) / facts.audio.sampleRate, 1.7, 0.06);
}

TEST(ConverterSound, SilenceFillsWhenTheSongsAreShorterThanThePictures) {
  ScratchDir dir;
  test::makeToneMp3(dir / "short.mp3", 0.5, 44100, 1);
  test::AlbumPlan plan;
  plan.preset = FormatPreset::Vcd;
  // 50 pictures at 25 per second are 2.0 s. The 0.5 s song is followed by 1.5 s of silence, so
  // both streams last 2.0 s.
  plan.pictures = 50;
  plan.songs = {dir / "short.mp3"};
  ASSERT_TRUE(test::convertAlbum(plan, dir / "album.mpg", dir / "frame.bmp").ok);
  const test::MediaFacts facts = test::readMedia(dir / "album.mpg");
  EXPECT_NEAR(double(facts.audio.samples) / facts.audio.sampleRate, 2.0, 0.1);
  EXPECT_NEAR(facts.video.seconds(), 2.0, 0.04);
}

TEST(ConverterSound, SongsWithoutPicturesPlayOverBlack) {
  ScratchDir dir;
  test::makeToneMp3(dir / "song.mp3", 0.8, 44100, 2);
  test::AlbumPlan plan;
  plan.preset = FormatPreset::Svcd;
  // With no pictures, the video lasts as long as the 0.8 s song. Frame 5 is decoded to check that
  // it is black.
  plan.pictures = 0;
  plan.songs = {dir / "song.mp3"};
  ASSERT_TRUE(test::convertAlbum(plan, dir / "album.mpg", dir / "frame.bmp").ok);
  const test::MediaFacts facts = test::readMedia(dir / "album.mpg", {5});
  EXPECT_NEAR(double(facts.audio.samples) / facts.audio.sampleRate, 0.8, 0.1);
  EXPECT_NEAR(facts.video.seconds(), 0.8, 0.1);
  ASSERT_EQ(facts.pictures.size(), 1u);
  EXPECT_LE(test::colourDistance(facts.pictures[0].pixel(100, 100), qRgb(0, 0, 0)), 8);
}

TEST(ConverterSound, SampleCountOfTheSoundListAddsTheSongs) {
  ScratchDir dir;
  test::makeToneWav(dir / "a.wav", 1.0, 22050, 1);
  test::makeToneWav(dir / "b.wav", 0.5, 48000, 2);
  SoundList sounds;
  // Each count is taken at the song's own rate and per channel: a.wav gives 1.0 × 22050 = 22050
  // and b.wav gives 0.5 × 48000 = 24000.
  EXPECT_TRUE(sounds.add(QString::fromStdString((dir / "a.wav").string()), kListSound));
  EXPECT_TRUE(sounds.add(QString::fromStdString((dir / "b.wav").string()), kListSound));
  // This entry is refused and adds nothing, so the sum below covers only the two songs.
  EXPECT_FALSE(sounds.add("x", 3));
  EXPECT_EQ(sounds.getSampleCount(), 22050 + 24000);
  // A sound list holds no pictures, so its picture frame count stays 0.
  EXPECT_EQ(sounds.getFrameCount(), 0);
}

TEST(ConverterTiming, NtscWithoutKeepDurationGivesOneFramePerPicture) {
  ScratchDir dir;
  test::AlbumPlan plan;
  plan.preset = FormatPreset::Dvd;
  plan.standard = TvStandard::Ntsc;
  // With keepDuration on, 30 pictures at 29.97 fps would be stretched to about 36 frames to fill
  // 1.2 s; with it off, each picture gets one frame.
  plan.keepDuration = false;
  plan.pictures = 30;
  ASSERT_TRUE(test::convertAlbum(plan, dir / "album.mpg", dir / "frame.bmp").ok);
  EXPECT_EQ(test::readMedia(dir / "album.mpg").video.frames, 30);
}

TEST(ConverterTiming, TimeTextIsHoursMinutesSeconds) {
  EXPECT_EQ(Converter::makeTimeStr(0), "00:00:00");
  // 3 723 999 ms is 1 h 2 min 3.999 s; the fraction is dropped, not rounded up to 04.
  EXPECT_EQ(Converter::makeTimeStr(3'723'999), "01:02:03");
}

}  // namespace
}  // namespace solvane
