/*
 * Encodes a picture as a 4:2:0 JPEG with libjpeg-turbo. The output goes into a buffer kept in
 * PictureMemory when one is given, and otherwise into one that the library allocates and this code
 * frees.
 */
#include "photos/jpeg_encoder.h"

#include <memory>

#include <turbojpeg.h>

#include "model/error.h"
#include "photos/picture_memory.h"

namespace solvane {
namespace {

struct TurboJpegDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboJpegPtr = std::unique_ptr<void, TurboJpegDeleter>;

struct TurboBufferDeleter {
  void operator()(unsigned char* buffer) const { tjFree(buffer); }
};
using TurboBufferPtr = std::unique_ptr<unsigned char, TurboBufferDeleter>;

}  // namespace

QByteArray encodeJpeg(const QImage& picture, int quality, PictureMemory* memory) {
  const QImage rgb = picture.format() == QImage::Format_RGB32
                         ? picture
                         : picture.convertToFormat(QImage::Format_RGB32);
  if (rgb.isNull()) throw Error(QStringLiteral("cannot encode an empty picture as JPEG"));
  TurboJpegPtr handle(tjInitCompress());
  if (!handle) throw Error(QStringLiteral("the JPEG encoder could not start"));
  // Encoding into memory kept between pictures; otherwise the encoder allocates.
  unsigned long size = memory ? tjBufSize(rgb.width(), rgb.height(), TJSAMP_420) : 0;
  unsigned char* raw = memory ? memory->bytes(PictureMemory::encoded, size) : nullptr;
  const int flags = TJFLAG_ACCURATEDCT | (memory ? TJFLAG_NOREALLOC : 0);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
  constexpr int kFormat = TJPF_BGRX;
#else
  constexpr int kFormat = TJPF_XRGB;
#endif
  const int rc =
      tjCompress2(handle.get(), rgb.constBits(), rgb.width(), static_cast<int>(rgb.bytesPerLine()),
                  rgb.height(), kFormat, &raw, &size, TJSAMP_420, quality, flags);
  // Taken before the error check, so a library-allocated buffer is freed on the throw too; the
  // kept buffer is never freed here.
  TurboBufferPtr owned(memory ? nullptr : raw);
  if (rc != 0)
    throw Error(QStringLiteral("JPEG encoding failed (%1)")
                    .arg(QString::fromLocal8Bit(tjGetErrorStr2(handle.get()))));
  // The QByteArray copies the bytes, so the result outlives both buffers.
  return QByteArray(reinterpret_cast<const char*>(raw), static_cast<qsizetype>(size));
}

}  // namespace solvane
