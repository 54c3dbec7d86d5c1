// Hostile files, each read by the program's own reader in a child process (read_probe) whose
// address space is capped: every one ends in an Error naming the file (or, for a damaged
// EXIF block, in the photograph read as stored), with the peak memory far below the cap.
#include <functional>

#include <sys/resource.h>

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <zlib.h>

#include "model/text_codec.h"
#include "photos/jpeg_encoder.h"
#include "support/fixtures.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ and Clang reports the feature through __has_feature. Under
// either, the address space cap and the peak checks are left out.
#define SOLVANE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOLVANE_UNDER_ASAN 1
#endif
#endif

namespace solvane {
namespace {

// The probe is a headless Qt program; reading a small file peaks near 20 MB.
constexpr long kAddressSpaceCap = 1024l * 1024 * 1024;
// 100 MB: about five times the probe's usual 20 MB and a tenth of the 1 GB cap.
constexpr long kPeakLimitKb = 100 * 1024;

// exitCode stays -1 when the probe ends abnormally. peakKb stays 0 when the output has no "peak_kb
// N" line.
struct ProbeResult {
  int exitCode = -1;
  QString output;
  long peakKb = 0;
};

ProbeResult runProbe(const QString& kind, const QString& path) {
  QProcess probe;
  probe.setProgram(QStringLiteral(SOLVANE_BIN_DIR "/read_probe"));
  probe.setArguments({kind, path});
#ifndef SOLVANE_UNDER_ASAN
  // AddressSanitizer reserves terabytes of shadow space up front; only the peak is looked
  // at there.
  probe.setChildProcessModifier([] {
    // Both the soft and the hard limit are 1 GB. The modifier runs in the child before exec, so
    // only the probe is capped.
    const rlimit cap{kAddressSpaceCap, kAddressSpaceCap};
    setrlimit(RLIMIT_AS, &cap);
  });
#endif
  probe.start();
  // After 60 s without an exit, the test records a hang instead of waiting forever.
  EXPECT_TRUE(probe.waitForFinished(60000)) << "the reader hangs on " << path.toStdString();
  ProbeResult r;
  // A crash or a kill gives -1, which matches neither the 0 nor the 2 expected below.
  r.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
  r.output = QString::fromUtf8(probe.readAllStandardOutput());
  const QRegularExpressionMatch peak =
      QRegularExpression(QStringLiteral("peak_kb (\\d+)")).match(r.output);
  r.peakKb = peak.hasMatch() ? peak.captured(1).toLong() : 0;
  return r;
}

// zlib at its best on `size` zero bytes: about a thousandth of the size.
QByteArray deflatedZeros(qint64 size) {
  z_stream zs{};
  deflateInit(&zs, Z_BEST_COMPRESSION);
  const QByteArray zeros(1 << 20, '\0');
  QByteArray out;
  char buffer[1 << 16];
  // The input is fed in 1 MiB chunks. The last chunk (left reaching 0) is sent with Z_FINISH,
  // which ends the loop. A size of 0 sends one empty finishing chunk.
  for (qint64 left = size; left >= 0;) {
    const qint64 chunk = std::min<qint64>(left, zeros.size());
    left -= chunk;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
    zs.avail_in = static_cast<uInt>(chunk);
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    // Output is drained until deflate leaves room in the buffer; a full buffer means more output
    // may be waiting.
    do {
      zs.next_out = reinterpret_cast<Bytef*>(buffer);
      zs.avail_out = sizeof buffer;
      deflate(&zs, flush);
      out.append(buffer, static_cast<qsizetype>(sizeof buffer - zs.avail_out));
    } while (zs.avail_out == 0);
    if (flush == Z_FINISH) break;
  }
  deflateEnd(&zs);
  return out;
}

// Four-byte little-endian size prefix, then the stream. For example, 100u << 20 = 104857600 =
// 0x06400000 is written as 00 00 40 06.
QByteArray layerClaiming(quint32 stated, const QByteArray& stream) {
  QByteArray layer(4, '\0');
  for (int i = 0; i < 4; ++i) layer[i] = static_cast<char>((stated >> (8 * i)) & 0xff);
  return layer + stream;
}

QByteArray movieAround(const QByteArray& layers) {
  // The caller supplies the JSON text after "layers", so it can be empty, deep or padded.
  return R"({"format": "solvane-movie", "version": 1, "frames": 10, "layers": )" + layers + "}";
}

QByteArray smallJpeg() {
  QImage picture(16, 8, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  return encodeJpeg(picture);
}

// A JPEG whose frame header states `width` × `height`.
QByteArray jpegClaiming(int width, int height) {
  QByteArray jpeg = smallJpeg();
  // Assumes the encoder writes a baseline SOF0. After the marker come the length (2 bytes) and the
  // precision (1 byte), then the height and width as big-endian 16-bit values.
  const qsizetype sof = jpeg.indexOf("\xff\xc0");
  jpeg[sof + 5] = static_cast<char>(height >> 8);
  jpeg[sof + 6] = static_cast<char>(height & 0xff);
  jpeg[sof + 7] = static_cast<char>(width >> 8);
  jpeg[sof + 8] = static_cast<char>(width & 0xff);
  return jpeg;
}

// An EXIF block (little-endian TIFF) with one entry of `tag` (0x0112 is the orientation),
// its directory at `ifd` and claiming `entries` entries.
QByteArray jpegWithExif(int orientation, quint32 ifd, quint16 entries = 1, quint8 tag = 0x12) {
  // TIFF header: "II" (little-endian), 42, then the four-byte offset of the directory. With ifd =
  // 8, the directory follows straight after the header.
  QByteArray tiff = QByteArray("II\x2a\x00", 4);
  for (int i = 0; i < 4; ++i) tiff += static_cast<char>((ifd >> (8 * i)) & 0xff);
  tiff += static_cast<char>(entries & 0xff);
  tiff += static_cast<char>(entries >> 8);
  // The tag's low byte comes first and its high byte is fixed at 0x01. The entry has type 3
  // (SHORT) and count 1, and the orientation occupies the first byte of the value field. The
  // trailing zeros pad the value and give a next-directory offset of 0.
  tiff += static_cast<char>(tag);
  tiff += QByteArray("\x01\x03\x00\x01\x00\x00\x00", 7);
  tiff += static_cast<char>(orientation);
  tiff += QByteArray(7, '\0');
  const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
  QByteArray segment("\xff\xe1", 2);
  // The APP1 length counts its own two bytes plus the payload.
  segment += static_cast<char>((payload.size() + 2) >> 8);
  segment += static_cast<char>((payload.size() + 2) & 0xff);
  const QByteArray jpeg = smallJpeg();
  // The segment is inserted right after the two SOI bytes, ahead of everything the encoder wrote.
  return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

struct HostileFile {
  const char* name;
  const char* kind;
  const char* fileName;
  std::function<QByteArray()> bytes;
  const char* expected;  // a pattern of the message after "refused: <path>: ", or of "read "
};

// Makes gtest print the case's name instead of the bytes of the std::function member.
void PrintTo(const HostileFile& file, std::ostream* os) { *os << file.name; }

class HostileInput : public testing::TestWithParam<HostileFile> {};

TEST_P(HostileInput, EndsInAnErrorNamingTheFileWithMemoryBounded) {
  const HostileFile& c = GetParam();
  test::ScratchDir dir;
  const std::filesystem::path path = dir / c.fileName;
  test::writeFile(path, c.bytes());
  const QString file = QString::fromStdString(path.string());

  const ProbeResult r = runProbe(QString::fromLatin1(c.kind), file);
  const QRegularExpression expected(QString::fromUtf8(c.expected));
  // A pattern beginning "read " marks a file that must be read: exit 0, with the whole output
  // matched.
  if (QString::fromUtf8(c.expected).startsWith(QLatin1String("read "))) {
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_TRUE(expected.match(r.output).hasMatch()) << r.output.toStdString();
  } else {
    // A refusal exits with 2. Only the first output line after "refused: " is checked, for the
    // file name and for the pattern.
    EXPECT_EQ(r.exitCode, 2) << r.output.toStdString();
    const QString refused = QStringLiteral("refused: ");
    EXPECT_TRUE(r.output.startsWith(refused)) << r.output.toStdString();
    const QString message = r.output.mid(refused.size()).section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(message.contains(QString::fromLatin1(c.fileName))) << message.toStdString();
    EXPECT_TRUE(expected.match(message).hasMatch()) << message.toStdString();
  }
#ifndef SOLVANE_UNDER_ASAN
  // A peak of 0 would mean the probe never reported its peak.
  EXPECT_GT(r.peakKb, 0);
  EXPECT_LT(r.peakKb, kPeakLimitKb) << "peak " << r.peakKb / 1024 << " MB";
#endif
}

// Puts `units` copies of one non-Latin character, each with its own "10," duration, into one
// karaoke.add line, encoded as GBK.
QByteArray longKscLine(int units) {
  QString text, durations;
  for (int i = 0; i < units; ++i) {
    text += QChar(0x6708);
    durations += QStringLiteral("10,");
  }
  return encodeGbk(QStringLiteral("karaoke.add('00:01.000', '00:59.000', '%1', '%2');\r\n")
                       .arg(text, durations));
}

// ZlibBomb states exactly 100 MiB, which appears in its message as 104857600.
// LayerInflatingBeyondItsClaim states only 4000 bytes but inflates to the same 100 MiB.
const HostileFile kHostileFiles[] = {
    {"ZlibBomb", "package", "bomb.rar",
     [] { return layerClaiming(100u << 20, deflatedZeros(100ll << 20)); },
     "claims 104857600 bytes, more than the 64 MB a template package may inflate to"},
    {"LayerInflatingBeyondItsClaim", "package", "liar.rar",
     [] { return layerClaiming(4000, deflatedZeros(100ll << 20)); },
     "inflates to more than the 4000 bytes it states"},
    {"PackageFileTooLarge", "package", "huge.rar", [] { return QByteArray(70 << 20, 'x'); },
     "too large for a template package"},
    {"MovieNestedAMillionDeep", "movie", "deep.rar",
     [] {
       // One million opening brackets, then one million closing ones, inside the outer pair.
       return movieAround("[" + QByteArray(1'000'000, '[') + QByteArray(1'000'000, ']') + "]");
     },
     "nest more than 32 deep"},
    {"MovieFileTooLarge", "movie", "large.rar",
     [] { return movieAround("[]" + QByteArray(17 << 20, ' ')); },
     "too large for a movie file \\(more than 16 MB\\)"},
    {"LrcOfOne50MegabyteLine", "lrc", "long.lrc",
     [] { return "[00:01.00]" + QByteArray(50 << 20, 'a'); }, "too large for a lyric file"},
    {"LrcLineFarWiderThanTheFrame", "lrc", "wide.lrc",
     [] { return "[00:00.50]ok\r\n[00:01.00]" + QByteArray(20000, 'a') + "\r\n"; },
     "line 2 is 20011 characters long; a lyric line may hold at most 4096"},
    {"KscOf10000UnitsOnALine", "ksc", "units.ksc", [] { return longKscLine(10000); },
     "line 1 is \\d+ characters long"},
    {"JpegClaiming65535Square", "photo", "huge.jpg", [] { return jpegClaiming(65535, 65535); },
     "damaged JPEG data \\(Maximum supported image dimension is 65500 pixels\\)"},
    {"JpegClaiming60000Square", "photo", "large.jpg", [] { return jpegClaiming(60000, 60000); },
     "60000 × 60000 pixels, more than 100 megapixels"},
    {"ExifPointingOutsideTheFile", "photo", "exif.jpg", [] { return jpegWithExif(6, 0x7ffffff0u); },
     "read 16x8"},
    {"ExifEntriesRunningPastItsBlock", "photo", "entries.jpg",
     [] { return jpegWithExif(6, 8, 65535, 0x00); }, "read 16x8"},
    {"ExifTurnedAsControl", "photo", "turned.jpg", [] { return jpegWithExif(6, 8); }, "read 8x16"},
};

// The lambda names each case after its row's name field.
INSTANTIATE_TEST_SUITE_P(Files, HostileInput, testing::ValuesIn(kHostileFiles),
                         [](const testing::TestParamInfo<HostileFile>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace solvane
