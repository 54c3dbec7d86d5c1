// The photo rendering service: DCT-scaled decoding, resampling, orientation, colour models
// and the errors of unusable files.
#include <turbojpeg.h>

#include <gtest/gtest.h>

#include "model/error.h"
#include "photo_fixtures.h"
#include "photos/exif_orientation.h"
#include "photos/jpeg_decoder.h"
#include "photos/photo_renderer.h"
#include "support/fixtures.h"

namespace solvane {
namespace {

using test::jpegBytes;
using test::near;
using test::quadrantPicture;

// The cases for orientations 0 and 1 expect red, green, blue and yellow from top-left to
// bottom-right, so these four colours mark the stored quadrants that the other cases rearrange.
const QColor kRed = Qt::red, kGreen = Qt::green, kBlue = Qt::blue, kYellow = Qt::yellow;

// One EXIF orientation value, the size the picture must have once upright, and the colour expected
// near each corner after drawing.
struct CornerCase {
  int orientation;
  QSize upright;
  QColor topLeft, topRight, bottomLeft, bottomRight;
};

class OrientationTest : public ::testing::TestWithParam<CornerCase> {};

TEST_P(OrientationTest, PictureComesOutUpright) {
  const CornerCase c = GetParam();
  // The fixture writes c.orientation into the file, so the header reader and the decoder both see
  // the same turn.
  const QByteArray bytes = jpegBytes(quadrantPicture(64, 48), c.orientation);
  // For values 5 to 8 the stored 64 × 48 picture must be reported as 48 × 64, with width and
  // height swapped.
  EXPECT_EQ(readJpegHeader(bytes, "o.jpg").upright(), c.upright);
  const QImage img = DecodedPhoto(bytes, c.upright, "o.jpg").draw(c.upright);
  ASSERT_EQ(img.size(), c.upright);
  // Samples sit 3 or 4 pixels in from each edge, well inside one quadrant, so colour near the
  // borders between quadrants does not affect the result.
  const int r = img.width() - 4, b = img.height() - 4;
  EXPECT_TRUE(near(img.pixelColor(3, 3), c.topLeft));
  EXPECT_TRUE(near(img.pixelColor(r, 3), c.topRight));
  EXPECT_TRUE(near(img.pixelColor(3, b), c.bottomLeft));
  EXPECT_TRUE(near(img.pixelColor(r, b), c.bottomRight));
}

// Orientation 0 is expected to behave like 1, with no turn. For 6, the stored bottom-left (blue)
// reaches the top-left and the stored top-left (red) the top-right, a quarter turn clockwise; for
// 3, a half turn puts yellow at the top-left.
INSTANTIATE_TEST_SUITE_P(EveryExifOrientation, OrientationTest,
                         ::testing::Values(CornerCase{0, {64, 48}, kRed, kGreen, kBlue, kYellow},
                                           CornerCase{1, {64, 48}, kRed, kGreen, kBlue, kYellow},
                                           CornerCase{2, {64, 48}, kGreen, kRed, kYellow, kBlue},
                                           CornerCase{3, {64, 48}, kYellow, kBlue, kGreen, kRed},
                                           CornerCase{4, {64, 48}, kBlue, kYellow, kRed, kGreen},
                                           CornerCase{5, {48, 64}, kRed, kBlue, kGreen, kYellow},
                                           CornerCase{6, {48, 64}, kBlue, kRed, kYellow, kGreen},
                                           CornerCase{7, {48, 64}, kYellow, kGreen, kBlue, kRed},
                                           CornerCase{8, {48, 64}, kGreen, kYellow, kRed, kBlue}));

TEST(ExifOrientation, ReadsEitherByteOrderAndIgnoresDamagedBlocks) {
  // The explicit length keeps the two zero bytes of the identifier, where a plain C string would
  // stop; the 26 below is given for the same reason.
  auto exif = [](QByteArray tiff) { return QByteArray("Exif\0\0", 6) + tiff; };
  // A little-endian TIFF block from which the first case expects orientation 8; each damaged
  // variant below is an edit of it.
  const QByteArray little(
      "II\x2A\x00\x08\x00\x00\x00\x01\x00\x12\x01\x03\x00\x01\x00\x00\x00"
      "\x08\x00\x00\x00\x00\x00\x00\x00",
      26);
  struct Case {
    QByteArray payload;
    int orientation;
  };
  // Every damaged payload, and the non-EXIF one, must give 1, the unturned default, rather than
  // raise an error.
  const Case cases[] = {
      {exif(little), 8},
      {exif(little.left(12)), 1},                            // entry cut off
      {exif(QByteArray(little).replace(0, 2, "XX")), 1},     // no byte order
      {exif(QByteArray(little).replace(18, 1, "\x09")), 1},  // no such orientation
      {exif(QByteArray(little).replace(4, 1, "\x70")), 1},   // IFD beyond the block
      {QByteArray("http://ns.adobe.com/xap/1.0/"), 1},       // XMP, not EXIF
  };
  for (const Case& c : cases)
    EXPECT_EQ(exifOrientation(reinterpret_cast<const unsigned char*>(c.payload.constData()),
                              static_cast<std::size_t>(c.payload.size())),
              c.orientation);
}

// Decoding scales by eighths of the stored 800 × 600. For 100 × 75, 1/8 fits exactly. For 101
// wide, 1/8 gives only 100, so 2/8 gives 200 × 150. For 500 wide, 5/8 gives 500 × 375, even though
// only 10 rows were asked for. A request above the stored size is never enlarged.
TEST(JpegDecoding, UsesTheSmallestDctScaleThatCoversTheRequest) {
  const QByteArray bytes = jpegBytes(quadrantPicture(800, 600));
  EXPECT_EQ(decodeJpeg(bytes, {100, 75}, "a.jpg").picture.size(), QSize(100, 75));
  EXPECT_EQ(decodeJpeg(bytes, {101, 75}, "a.jpg").picture.size(), QSize(200, 150));
  EXPECT_EQ(decodeJpeg(bytes, {500, 10}, "a.jpg").picture.size(), QSize(500, 375));
  EXPECT_EQ(decodeJpeg(bytes, {2000, 2000}, "a.jpg").picture.size(), QSize(800, 600));
  // A phone portrait is asked for upright: 75 wide covers the stored height.
  const QByteArray turned = jpegBytes(quadrantPicture(800, 600), 6);
  // Orientation 6 stores 800 × 600 and shows it as 600 × 800, so the upright request 75 × 101
  // becomes 101 × 75 in stored terms and picks 2/8, as in the unturned case above.
  EXPECT_EQ(decodeJpeg(turned, {75, 101}, "t.jpg").picture.size(), QSize(200, 150));
}

// A one-pixel black-and-white checker shrunk 4:1 averages to a grey near 128; taking single pixels
// would give 0 or 255 instead.
TEST(JpegDecoding, ShrinksByAveragingNotBySkippingPixels) {
  QImage checker(64, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) checker.setPixel(x, y, (x + y) % 2 ? 0xffffffff : 0xff000000);
  const QImage small = resampleExactly(checker, {16, 16});
  for (QPoint p : {QPoint(2, 2), QPoint(8, 9), QPoint(13, 5)})
    EXPECT_NEAR(qGray(small.pixel(p)), 128, 20) << p.x() << "," << p.y();
}

TEST(JpegDecoding, GreyscaleComesOutAsColourPicture) {
  QImage grey(40, 30, QImage::Format_Grayscale8);
  // The grey is uniform at 200, so any sampled pixel should decode to (200, 200, 200) within the
  // tolerance of 4.
  grey.fill(200);
  tjhandle h = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // One-channel pixels with greyscale subsampling at quality 90 give a single-component JPEG.
  // TurboJPEG allocates the output buffer, which is copied into a QByteArray before tjFree
  // releases it.
  ASSERT_EQ(tjCompress2(h, grey.constBits(), 40, static_cast<int>(grey.bytesPerLine()), 30,
                        TJPF_GRAY, &out, &size, TJSAMP_GRAY, 90, 0),
            0);
  const QByteArray bytes(reinterpret_cast<char*>(out), static_cast<qsizetype>(size));
  tjFree(out);
  tjDestroy(h);
  const QImage img = decodeJpeg(bytes, {}, "g.jpg").picture;
  // Single-component data must still come out as 32-bit RGB, not as an 8-bit grey image.
  EXPECT_EQ(img.format(), QImage::Format_RGB32);
  EXPECT_TRUE(near(img.pixelColor(20, 15), QColor(200, 200, 200), 4));
}

TEST(JpegDecoding, CmykComesOutAsRgb) {
  // Adobe-style inverted inks for red: cyan 0, magenta and yellow full, black 0.
  std::vector<unsigned char> cmyk(32 * 16 * 4);
  // Each stored byte is 255 minus the ink, so cyan 0, magenta 255, yellow 255 and black 0 are
  // written as 255, 0, 0, 255.
  for (std::size_t i = 0; i < cmyk.size(); i += 4) {
    cmyk[i] = 255;
    cmyk[i + 1] = 0;
    cmyk[i + 2] = 0;
    cmyk[i + 3] = 255;
  }
  tjhandle h = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // 4:4:4 sampling at quality 95 keeps the chroma at full resolution, so the red stays within the
  // tolerance of 12.
  ASSERT_EQ(tjCompress2(h, cmyk.data(), 32, 32 * 4, 16, TJPF_CMYK, &out, &size, TJSAMP_444, 95, 0),
            0);
  const QByteArray bytes(reinterpret_cast<char*>(out), static_cast<qsizetype>(size));
  tjFree(out);
  tjDestroy(h);
  const QImage img = decodeJpeg(bytes, {}, "c.jpg").picture;
  EXPECT_TRUE(near(img.pixelColor(10, 8), kRed, 12)) << img.pixelColor(10, 8).name().toStdString();
}

TEST(JpegDecoding, TruncatedPhotographDecodesThePartThatIsPresent) {
  const QByteArray whole = jpegBytes(quadrantPicture(256, 256));
  // Keeping 85 percent of a baseline file loses the bottom rows; the decoded share must be at
  // least kMinUsableShare but below 1.
  const DecodedJpeg most = decodeJpeg(whole.left(whole.size() * 85 / 100), {}, "cut.jpg");
  EXPECT_GE(most.share, kMinUsableShare);
  EXPECT_LT(most.share, 1.0);
  EXPECT_TRUE(near(most.picture.pixelColor(10, 10), kRed));
  // Row 160 lies in the lower half, so this checks that the decoded rows reach past the middle of
  // the 256-row picture.
  EXPECT_TRUE(near(most.picture.pixelColor(10, 160), kBlue));
  // Dropping the last 10 bytes removes the end-of-image marker that a whole file ends with.
  EXPECT_FALSE(endsWithEndOfImage(whole.left(whole.size() - 10)));
  EXPECT_TRUE(endsWithEndOfImage(whole));

  // A progressive file whose first full scan is present shows the whole picture.
  const QByteArray progressive = jpegBytes(quadrantPicture(256, 256), 0, true);
  const DecodedJpeg coarse =
      decodeJpeg(progressive.left(progressive.size() * 70 / 100), {}, "p.jpg");
  EXPECT_TRUE(near(coarse.picture.pixelColor(200, 200), kYellow));
}

// One refused input: a label for failure messages, the bytes, and a piece of text the error
// message must contain.
struct BadBytes {
  const char* label;
  QByteArray bytes;
  const char* reason;
};

QByteArray withFrameSize(QByteArray jpeg, int width, int height) {
  // Finds the first baseline start-of-frame marker. In the JPEG frame header the marker is
  // followed by a two-byte length and one precision byte, then height and width as big-endian
  // 16-bit values at offsets 5 to 8.
  const int sof = static_cast<int>(jpeg.indexOf(QByteArray("\xFF\xC0", 2)));
  jpeg[sof + 5] = char(height >> 8);
  jpeg[sof + 6] = char(height & 0xFF);
  jpeg[sof + 7] = char(width >> 8);
  jpeg[sof + 8] = char(width & 0xFF);
  return jpeg;
}

// Busy content, so that picture data, not the tables, make up most of the file.
QByteArray noisyJpeg() {
  QImage img(256, 256, QImage::Format_RGB32);
  // The seed is fixed, so the noise, and with it the file size, is the same on every run.
  unsigned state = 12345;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      img.setPixel(x, y, 0xff000000 | (state = state * 1103515245 + 12345) >> 8);
  return jpegBytes(img);
}

TEST(JpegDecoding, UnusableDataIsRefusedWithAReason) {
  const QByteArray good = noisyJpeg();
  // "mostly missing" keeps a fifth of the file and expects a message containing "only". "header
  // only" keeps 400 bytes, mostly tables. "huge" claims 12000 × 9000, which is 108 megapixels,
  // above the 100-megapixel limit the message names.
  const std::vector<BadBytes> cases = {
      {"empty", QByteArray(), "the file is empty"},
      {"png", QByteArray("\x89PNG\r\n\x1a\n", 8), "not a JPEG file (starts with 89 50 4E 47)"},
      {"mostly missing", good.left(good.size() / 5), "only"},
      {"header only", good.left(400), "cut short"},
      {"huge", withFrameSize(good, 12000, 9000), "12000 × 9000 pixels, more than 100 megapixels"},
  };
  // Each case must throw Error; reaching ADD_FAILURE means the bytes were accepted.
  for (const BadBytes& c : cases) {
    try {
      decodeJpeg(c.bytes, {}, "bad.jpg");
      ADD_FAILURE() << c.label << " decoded";
    } catch (const Error& e) {
      // Every message begins with the name passed to decodeJpeg, here bad.jpg, followed by a colon
      // and a space.
      EXPECT_TRUE(e.message().startsWith("bad.jpg: ")) << e.what();
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << c.label << ": " << e.what();
    }
  }
}

TEST(PhotoRendering, FitsTheBoxKeepingProportions) {
  test::ScratchDir dir;
  const QString path = test::writeJpeg(dir / "wide.jpg", 400, 300);
  // Fitting 400 × 300 into 100 × 100 scales by a quarter to 100 × 75, while the exact render
  // returns the requested 90 × 20 whatever the proportions.
  EXPECT_EQ(renderPhotoFitting(path, {100, 100}).size(), QSize(100, 75));
  EXPECT_EQ(renderPhotoExact(path, {90, 20}).size(), QSize(90, 20));
  const QString portrait = test::writeJpeg(dir / "phone.jpg", 400, 300, 6);
  EXPECT_EQ(photoUprightSize(portrait), QSize(300, 400));
  // With orientation 6 the upright size is 300 × 400, so the same box gives 75 × 100.
  EXPECT_EQ(renderPhotoFitting(portrait, {100, 100}).size(), QSize(75, 100));
  // A missing file and a folder path both raise Error rather than return an empty image.
  EXPECT_THROW(renderPhotoFitting(dir.qpath() + "/missing.jpg", {10, 10}), Error);
  EXPECT_THROW(renderPhotoFitting(dir.qpath(), {10, 10}), Error);
}

}  // namespace
}  // namespace solvane
