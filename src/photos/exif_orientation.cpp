/*
 * Reads the EXIF orientation (1 to 8) from an APP1 payload and turns a stored RGB32 picture
 * upright by copying pixels along a walk chosen per orientation. exifOrientation goes through the
 * TIFF header and the first directory with TiffReader, and falls back to 1 whenever something is
 * missing or malformed. uprightSize and turnUprightInto both rely on swapsSides, so they agree
 * that orientations 5 to 8 swap width and height.
 */
#include "photos/exif_orientation.h"

#include <cstring>

namespace solvane {
namespace {

constexpr unsigned kOrientationTag = 0x0112;
constexpr unsigned kTypeShort = 3;

struct TiffReader {
  const unsigned char* tiff;
  std::size_t size;
  bool bigEndian;

  // Written as a subtraction so that offset + length cannot overflow; offset <= size is checked
  // first, so size - offset never wraps.
  bool has(std::size_t offset, std::size_t length) const {
    return offset <= size && length <= size - offset;
  }
  unsigned u16(std::size_t at) const {
    return bigEndian ? (tiff[at] << 8) | tiff[at + 1] : tiff[at] | (tiff[at + 1] << 8);
  }
  std::size_t u32(std::size_t at) const {
    return bigEndian ? (std::size_t(tiff[at]) << 24) | (tiff[at + 1] << 16) | (tiff[at + 2] << 8) |
                           tiff[at + 3]
                     : tiff[at] | (tiff[at + 1] << 8) | (tiff[at + 2] << 16) |
                           (std::size_t(tiff[at + 3]) << 24);
  }
};

}  // namespace

// Every failure path answers 1, so a damaged or absent tag leaves the picture as stored.
int exifOrientation(const unsigned char* payload, std::size_t size) {
  constexpr std::size_t kExifHeader = 6;  // "Exif\0\0"
  if (size < kExifHeader + 8 || std::memcmp(payload, "Exif\0\0", kExifHeader) != 0) return 1;
  TiffReader r{payload + kExifHeader, size - kExifHeader, false};
  if (r.tiff[0] == 'M' && r.tiff[1] == 'M')
    r.bigEndian = true;
  else if (!(r.tiff[0] == 'I' && r.tiff[1] == 'I'))
    return 1;
  if (r.u16(2) != 42) return 1;
  const std::size_t ifd = r.u32(4);
  if (!r.has(ifd, 2)) return 1;
  const unsigned entries = r.u16(ifd);
  for (unsigned i = 0; i < entries; ++i) {
    // Directory entries are 12 bytes each and follow the 2-byte count; the first entry that runs
    // past the data ends the search with 1.
    const std::size_t entry = ifd + 2 + std::size_t(i) * 12;
    if (!r.has(entry, 12)) return 1;
    if (r.u16(entry) != kOrientationTag) continue;
    if (r.u16(entry + 2) != kTypeShort) return 1;
    // A SHORT value sits in the first two bytes of the entry's value field, at offset 8.
    const unsigned value = r.u16(entry + 8);
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

bool swapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

QSize uprightSize(QSize stored, int orientation) {
  return swapsSides(orientation) ? stored.transposed() : stored;
}

// upright must already have uprightSize(stored.size(), orientation), and both images must hold 4
// bytes per pixel. Example: orientation 6 with stored 4 × 3 gives a 3 × 4 upright image. Upright
// row 0 starts at stored row 2, column 0 and steps back by stride, so it reads stored column 0
// from bottom to top.
void turnUprightInto(const QImage& stored, int orientation, QImage& upright) {
  // Source index = row * stride + column, walked along each upright row: the start and the
  // step of that walk per orientation.
  const int W = stored.width(), H = stored.height();
  const qsizetype stride = stored.bytesPerLine() / 4;
  const auto* src = reinterpret_cast<const QRgb*>(stored.constBits());
  for (int yu = 0; yu < upright.height(); ++yu) {
    qsizetype start = 0, step = 1;
    switch (orientation) {
      case 2:
        start = qsizetype(yu) * stride + W - 1;
        step = -1;
        break;
      case 3:
        start = qsizetype(H - 1 - yu) * stride + W - 1;
        step = -1;
        break;
      case 4:
        start = qsizetype(H - 1 - yu) * stride;
        step = 1;
        break;
      case 5:
        start = yu;
        step = stride;
        break;
      case 6:
        start = qsizetype(H - 1) * stride + yu;
        step = -stride;
        break;
      case 7:
        start = qsizetype(H - 1) * stride + (W - 1 - yu);
        step = -stride;
        break;
      case 8:
        start = W - 1 - yu;
        step = stride;
        break;
      default:
        start = qsizetype(yu) * stride;
        step = 1;
        break;
    }
    auto* out = reinterpret_cast<QRgb*>(upright.scanLine(yu));
    const QRgb* s = src + start;
    for (int xu = 0; xu < upright.width(); ++xu, s += step) out[xu] = *s;
  }
}

}  // namespace solvane
