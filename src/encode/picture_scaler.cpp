/*
 * Turns a frame picture into an encoder frame of the settings' size and pixel format. `scale`
 * first passes the picture through `fitted`, which pads a picture whose shape differs from the
 * output's onto a black canvas of the output's shape, then allocates the frame. A picture already
 * at the output size, going to an even-sized YUV 4:2:0 frame, takes the direct colour conversion.
 * Anything else goes through a libswscale context that is kept between calls and rebuilt only when
 * the source size changes. The BT.709 choice is read once from the settings and used on both
 * paths.
 */
#include "encode/picture_scaler.h"

#include <cmath>

#include <QPainter>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include "model/error.h"
#include "encode/yuv420_conversion.h"

namespace solvane {
namespace {

bool usesBt709(ColourSystem colours) { return colours == ColourSystem::Bt709Tagged; }

}  // namespace

PictureScaler::PictureScaler(const VideoSettings& settings)
    : width_(settings.width),
      height_(settings.height),
      pixelFormat_(av_get_pix_fmt(settings.pixelFormat.c_str())),
      bt709_(usesBt709(settings.colours)) {}

// Example: a 1440x1080 picture (aspect 1.333) for a 1920x1080 output (1.778) is narrower, so the
// canvas is lround(1080 × 1.778) = 1920 wide and 1080 high, and the picture is drawn 240 pixels
// from the left.
QImage PictureScaler::fitted(const QImage& picture) const {
  // Both accepted formats are 32 bits per pixel, which the scaler and the direct conversion read
  // as BGRA bytes; other formats are converted first.
  QImage rgb = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                   ? picture
                   : picture.convertToFormat(QImage::Format_RGB32);
  const double sourceAspect = double(rgb.width()) / rgb.height();
  const double targetAspect = double(width_) / height_;
  // Within 1 % the shapes count as equal: no bars are added, and the scaler stretches the small
  // difference.
  if (std::abs(sourceAspect / targetAspect - 1.0) < 0.01) return rgb;
  // Fit the whole picture into a canvas of the output's shape; the scaler does the rest.
  const int canvasWidth =
      sourceAspect > targetAspect ? rgb.width() : int(std::lround(rgb.height() * targetAspect));
  const int canvasHeight =
      sourceAspect > targetAspect ? int(std::lround(rgb.width() / targetAspect)) : rgb.height();
  QImage canvas(canvasWidth, canvasHeight, QImage::Format_RGB32);
  canvas.fill(Qt::black);
  QPainter painter(&canvas);
  painter.drawImage((canvasWidth - rgb.width()) / 2, (canvasHeight - rgb.height()) / 2, rgb);
  return canvas;
}

av::FramePtr PictureScaler::allocateFrame() const {
  av::FramePtr frame = av::makeFrame();
  frame->width = width_;
  frame->height = height_;
  frame->format = pixelFormat_;
  // Alignment 0 lets libavutil choose the plane alignment; any failure here is reported as lack of
  // memory.
  if (av_frame_get_buffer(frame.get(), 0) < 0) throw Error(std::string("out of memory (frame)"));
  return frame;
}

av::FramePtr PictureScaler::scale(const QImage& picture) {
  if (picture.isNull()) throw Error(std::string("empty frame picture"));
  const QImage source = fitted(picture);
  av::FramePtr frame = allocateFrame();
  const bool sameSize = source.width() == width_ && source.height() == height_;
  // The direct conversion does not scale and works on 2 x 2 blocks, so it needs the exact output
  // size and even dimensions.
  if (sameSize && pixelFormat_ == AV_PIX_FMT_YUV420P && width_ % 2 == 0 && height_ % 2 == 0) {
    bgraToYuv420(source, frame.get(), bt709_ ? YuvMatrix::Bt709 : YuvMatrix::Bt601);
    return frame;
  }
  // `fitted` can return canvases of different sizes from picture to picture, so the cached context
  // is only valid for the source size it was made for.
  if (!context_ || source.width() != sourceWidth_ || source.height() != sourceHeight_) {
    sourceWidth_ = source.width();
    sourceHeight_ = source.height();
    context_.reset(sws_getContext(sourceWidth_, sourceHeight_, AV_PIX_FMT_BGRA, width_, height_,
                                  static_cast<AVPixelFormat>(pixelFormat_), SWS_BICUBIC, nullptr,
                                  nullptr, nullptr));
    if (!context_)
      throw Error(QString("cannot scale %1 x %2 pictures").arg(sourceWidth_).arg(sourceHeight_));
    if (bt709_) {
      // The scaler's default matrix is BT.601; only the matrix changes, ranges stay as they are.
      int* inverse = nullptr;
      int* table = nullptr;
      int sourceRange = 0, range = 0, brightness = 0, contrast = 0, saturation = 0;
      sws_getColorspaceDetails(context_.get(), &inverse, &sourceRange, &table, &range, &brightness,
                               &contrast, &saturation);
      sws_setColorspaceDetails(context_.get(), inverse, sourceRange,
                               sws_getCoefficients(SWS_CS_ITU709), range, brightness, contrast,
                               saturation);
    }
  }
  // The source is one packed plane; bytesPerLine covers any padding Qt adds at the end of each
  // row.
  const uint8_t* planes[1] = {source.constBits()};
  const int strides[1] = {static_cast<int>(source.bytesPerLine())};
  // All `sourceHeight_` rows are given in one call, so the whole output frame is written at once.
  sws_scale(context_.get(), planes, strides, 0, sourceHeight_, frame->data, frame->linesize);
  return frame;
}

}  // namespace solvane
