/*
 * Builds the inputs the photo tests import. A four-colour picture is encoded with libjpeg-turbo
 * into JPEG bytes and written to disk. An EXIF orientation segment can be spliced in right after
 * the start marker. Catalog rows and template packages fill a Project's landscape and portrait
 * catalogs, and drawSequence supplies scripted template choices. The functions share no state
 * except the queue that each drawSequence result keeps between its calls.
 */
#include "photo_fixtures.h"

#include <deque>
#include <memory>
#include <stdexcept>

#include <QDir>
#include <QPainter>

#include <turbojpeg.h>

#include "model/columns.h"
#include "model/project.h"
#include "model/workspace.h"
#include "support/fixtures.h"
#include "templates/package.h"

namespace solvane::test {
namespace {

// Lets unique_ptr release the compressor handle on every path, including when tjCompress2 fails
// and jpegBytes throws.
struct TurboDeleter {
  void operator()(void* h) const { tjDestroy(h); }
};

// An APP1 segment holding a big-endian EXIF block with one IFD entry: the orientation.
QByteArray exifSegment(int orientation) {
  QByteArray tiff("MM\x00\x2A\x00\x00\x00\x08", 8);
  tiff += QByteArray("\x00\x01", 2);                          // one entry
  tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8);  // orientation, SHORT, count 1
  // The SHORT value is written big-endian as a zero high byte followed by the orientation, so only
  // values up to 255 fit.
  tiff += char(0);
  tiff += char(orientation);
  // Pads the entry's four-byte value field, of which the SHORT uses the first two.
  tiff += QByteArray(2, '\0');
  tiff += QByteArray(4, '\0');  // no next IFD
  const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
  // Example: the TIFF block is 8+2+8+2+2+4 = 26 bytes and the payload 32, so length is 34, because
  // the JPEG length field counts its own two bytes but not the FF E1 marker.
  const int length = static_cast<int>(payload.size()) + 2;
  QByteArray segment("\xFF\xE1", 2);
  // The length is stored high byte first, as JPEG segment lengths are.
  segment += char(length >> 8);
  segment += char(length & 0xFF);
  return segment + payload;
}

}  // namespace

// The four rectangles cover every pixel. With an odd size, the right column and bottom row take
// the extra pixel: width 5 gives 2 red and 3 green columns.
QImage quadrantPicture(int width, int height) {
  QImage img(width, height, QImage::Format_RGB32);
  QPainter p(&img);
  const int hw = width / 2, hh = height / 2;
  p.fillRect(0, 0, hw, hh, Qt::red);
  p.fillRect(hw, 0, width - hw, hh, Qt::green);
  p.fillRect(0, hh, hw, height - hh, Qt::blue);
  p.fillRect(hw, hh, width - hw, height - hh, Qt::yellow);
  return img;
}

QByteArray jpegBytes(const QImage& picture, int exifOrientation, bool progressive) {
  // Converted to RGB888 so the buffer matches TJPF_RGB. The row pitch comes from bytesPerLine
  // because Qt pads each scanline to four bytes, which the width alone would miss.
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  std::unique_ptr<void, TurboDeleter> h(tjInitCompress());
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // Uses 4:2:0 chroma subsampling and quality 95, and the progressive flag only when asked. Any
  // encoder failure throws, so a caller never gets partial bytes.
  if (tjCompress2(h.get(), rgb.constBits(), rgb.width(), static_cast<int>(rgb.bytesPerLine()),
                  rgb.height(), TJPF_RGB, &out, &size, TJSAMP_420, 95,
                  progressive ? TJFLAG_PROGRESSIVE : 0) != 0)
    throw std::runtime_error("test JPEG encoding failed");
  // The bytes are copied out of libjpeg-turbo's buffer before tjFree releases it.
  QByteArray bytes(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
  tjFree(out);
  // Offset 2 is just past the two-byte start-of-image marker, so APP1 becomes the first segment.
  // An orientation of 0 leaves the encoder output untouched.
  if (exifOrientation != 0) bytes.insert(2, exifSegment(exifOrientation));
  return bytes;
}

QString writeJpeg(const std::filesystem::path& path, int width, int height, int exifOrientation) {
  writeFile(path, jpegBytes(quadrantPicture(width, height), exifOrientation));
  return QString::fromStdString(path.string());
}

// Alpha is ignored, and each of red, green and blue must lie within tolerance. With the default
// 40, a JPEG red of (230, 20, 15) still matches Qt::red.
bool near(QColor actual, QColor expected, int tolerance) {
  return std::abs(actual.red() - expected.red()) <= tolerance &&
         std::abs(actual.green() - expected.green()) <= tolerance &&
         std::abs(actual.blue() - expected.blue()) <= tolerance;
}

QStringList catalogRow(int tplSeq, int photoCount, int landscapeCount, int portraitCount,
                       const QString& location, const QString& widths, const QString& heights) {
  // Starts with count_ empty cells, and columns not set below stay empty.
  QStringList row(catalog_col::count_);
  row[catalog_col::photo_count] = QString::number(photoCount);
  // For photoCount 3, slots is "|x|x|x|", so the defaults become "|800|800|800|" and
  // "|600|600|600|". A photoCount of 0 gives just "|".
  const QString slots = QStringLiteral("|") + QStringLiteral("x|").repeated(photoCount);
  row[catalog_col::photo_width] = widths.isEmpty() ? QString(slots).replace("x", "800") : widths;
  row[catalog_col::photo_height] = heights.isEmpty() ? QString(slots).replace("x", "600") : heights;
  row[catalog_col::orientation] = QStringLiteral("|heng|");
  row[catalog_col::jpg_name] = QStringLiteral("picture");
  // Without a location, the package path is the bare name tpl_<seq>.rar, e.g. tpl_2.rar.
  row[catalog_col::location] =
      location.isEmpty() ? QStringLiteral("tpl_%1.rar").arg(tplSeq) : location;
  row[catalog_col::tpl_seq] = QString::number(tplSeq);
  row[catalog_col::landscape_count] = QString::number(landscapeCount);
  row[catalog_col::portrait_count] = QString::number(portraitCount);
  row[catalog_col::frame_count] = QStringLiteral("250");
  return row;
}

std::function<int(int)> drawSequence(std::vector<int> draws) {
  // The queue sits behind a shared_ptr, so every copy of the returned function consumes the same
  // sequence.
  auto queue = std::make_shared<std::deque<int>>(draws.begin(), draws.end());
  return [queue](int m) {
    if (queue->empty()) return 0;
    // m must not be zero. Example: draws {5, 4} with a pool of 3 answer 2, then 1, then 0 for
    // every later call.
    const int r = queue->front() % m;
    queue->pop_front();
    return r;
  };
}

void addSingleTemplates(Project& project, const QString& libraryRoot) {
  const QString landscape = libraryRoot + QStringLiteral("/landscape_1.rar");
  const QString portrait = libraryRoot + QStringLiteral("/portrait_1.rar");
  write_package(landscape, QByteArray("landscape movie"));
  write_package(portrait, QByteArray("portrait movie"));
  // The landscape single-photograph template is tplSeq 0 and the portrait one is tplSeq 1, each
  // with one slot.
  project.ListView_hengzhaopian.append(
      catalogRow(0, 1, 1, 0, landscape, QStringLiteral("|800|"), QStringLiteral("|600|")));
  project.ListView_shuzhaopian.append(
      catalogRow(1, 1, 0, 1, portrait, QStringLiteral("|600|"), QStringLiteral("|800|")));
}

void writeClosingMovie(const QString& libraryRoot) {
  // Both workspace roots point at the library, since only LibraryPath is used here.
  const Workspace ws(libraryRoot, libraryRoot);
  QDir().mkpath(ws.LibraryPath(QStringLiteral("smxcwjj\\wj_0_or_1")));
  write_package(ws.LibraryPath(QStringLiteral("smxcwjj\\wj_0_or_1\\wj_1.rar")),
                QByteArray("closing movie"));
}

}  // namespace solvane::test
