// Full-size frames take a direct colour conversion; it must agree with the general scaler, and
// its vector loops must give exactly the bytes of its plain ones.
#include <gtest/gtest.h>

#include <random>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include "encode/picture_scaler.h"
#include "encode/yuv420_conversion.h"

namespace solvane {
namespace {

QImage gradient(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      picture.setPixel(x, y,
                       qRgb(x * 255 / width, y * 255 / height, (x + y) * 255 / (width + height)));
  }
  return picture;
}

int largestDifference(const AVFrame* a, const AVFrame* b, int plane, int width, int height) {
  int largest = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int d =
          a->data[plane][y * a->linesize[plane] + x] - b->data[plane][y * b->linesize[plane] + x];
      largest = std::max(largest, std::abs(d));
    }
  }
  return largest;
}

TEST(PictureScaler, FullSizeConversionAgreesWithTheGeneralScaler) {
  const int width = 256;
  const int height = 144;
  VideoSettings settings;
  settings.width = width;
  settings.height = height;
  settings.pixelFormat = "yuv420p";
  const QImage picture = gradient(width, height);
  PictureScaler scaler(settings);
  av::FramePtr ours = scaler.scale(picture);

  av::FramePtr reference = av::makeFrame();
  reference->width = width;
  reference->height = height;
  reference->format = AV_PIX_FMT_YUV420P;
  ASSERT_EQ(av_frame_get_buffer(reference.get(), 0), 0);
  SwsContext* sws =
      sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUV420P,
                     SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
  const uint8_t* planes[1] = {picture.constBits()};
  const int strides[1] = {static_cast<int>(picture.bytesPerLine())};
  sws_scale(sws, planes, strides, 0, height, reference->data, reference->linesize);
  sws_freeContext(sws);

  EXPECT_LE(largestDifference(ours.get(), reference.get(), 0, width, height), 1);
  // Chroma is a 2 x 2 mean here and a filtered sample there: close on smooth pictures.
  EXPECT_LE(largestDifference(ours.get(), reference.get(), 1, width / 2, height / 2), 3);
  EXPECT_LE(largestDifference(ours.get(), reference.get(), 2, width / 2, height / 2), 3);
}

av::FramePtr yuvFrame(int width, int height) {
  av::FramePtr frame = av::makeFrame();
  frame->width = width;
  frame->height = height;
  frame->format = AV_PIX_FMT_YUV420P;
  EXPECT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
  return frame;
}

// Random pixels reach every corner of the arithmetic (pure white and black included), and widths
// that are no multiple of the vector's 32 pixels leave a tail to the plain loop.
TEST(PictureScaler, VectorConversionGivesThePlainLoopsBytes) {
  std::mt19937 random(7);
  for (const auto [width, height] :
       {std::pair{1920, 6}, std::pair{70, 4}, std::pair{34, 2}, std::pair{2, 2}}) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
      auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
      for (int x = 0; x < width; ++x) line[x] = 0xff000000u | (random() & 0xffffffu);
    }
    picture.setPixel(0, 0, qRgb(255, 255, 255));
    picture.setPixel(width - 1, height - 1, qRgb(0, 0, 0));
    for (const YuvMatrix matrix : {YuvMatrix::Bt601, YuvMatrix::Bt709}) {
      av::FramePtr vector = yuvFrame(width, height);
      av::FramePtr plain = yuvFrame(width, height);
      bgraToYuv420(picture, vector.get(), matrix, true);
      bgraToYuv420(picture, plain.get(), matrix, false);
      SCOPED_TRACE(testing::Message() << width << " x " << height
                                      << (matrix == YuvMatrix::Bt709 ? " BT.709" : " BT.601"));
      EXPECT_EQ(largestDifference(vector.get(), plain.get(), 0, width, height), 0);
      EXPECT_EQ(largestDifference(vector.get(), plain.get(), 1, width / 2, height / 2), 0);
      EXPECT_EQ(largestDifference(vector.get(), plain.get(), 2, width / 2, height / 2), 0);
    }
  }
}

}  // namespace
}  // namespace solvane
