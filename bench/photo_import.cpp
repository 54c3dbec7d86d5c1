// Imports 40 generated 4000 × 3000 photographs (landscape, portrait and phone portraits
// turned by EXIF) and compares the time per photograph with one plain full-size djpeg
// decode of the same files, measured in the same run.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QRadialGradient>

#include "model/columns.h"
#include "model/file_io.h"
#include "model/project.h"
#include "model/workspace.h"
#include "photos/jpeg_decoder.h"
#include "photos/jpeg_encoder.h"
#include "photos/photo_import.h"
#include "templates/package.h"

#include "photograph_like.h"

using namespace solvane;
using Clock = std::chrono::steady_clock;

namespace {

using solvane::bench::photographLike;

constexpr int kPhotos = 40;
constexpr int kCameraQuality = 92;

// Wall time comes from the steady clock, so changes to the system clock during a round do not
// distort it.
double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time (user + system) of this process or of its finished children, in ms. The
// machine is shared, so wall time alone says more about the neighbours than about the work.
double cpuMs(int who) {
  // getrusage reports user and system time as seconds plus microseconds. Both parts are summed and
  // converted: seconds times 1e3, microseconds divided by 1e3.
  rusage u{};
  getrusage(who, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Both figures start at 1e9, so the first keepBest always replaces them. Each minimum is kept on
// its own, so the best wall and the best CPU may come from different rounds.
struct Figures {
  double wall = 1e9, cpu = 1e9;  // ms per photograph
  void keepBest(double w, double c) {
    wall = std::min(wall, w);
    cpu = std::min(cpu, c);
  }
};

// A phone writes landscape pixels and an EXIF orientation of 6 ("turn right").
QByteArray withTurnRight(QByteArray jpeg) {
  const QByteArray tiff(
      "II\x2A\x00\x08\x00\x00\x00\x01\x00\x12\x01\x03\x00\x01\x00\x00\x00"
      "\x06\x00\x00\x00\x00\x00\x00\x00",
      26);
  const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
  QByteArray app1("\xFF\xE1", 2);
  // The segment length is big-endian and counts its own two bytes. The payload is 6 + 26 = 32
  // bytes, so the length is 34, written as 0x00 and 0x22.
  app1 += char((payload.size() + 2) >> 8);
  app1 += char((payload.size() + 2) & 0xFF);
  // Offset 2 is just after the two-byte start-of-image marker, so APP1 becomes the first segment.
  jpeg.insert(2, app1 + payload);
  return jpeg;
}

QStringList generatePhotos(const QString& folder) {
  QDir().mkpath(folder);
  QStringList files;
  for (int i = 0; i < kPhotos; ++i) {
    // The zero padding gives photo_00 to photo_39, so name order matches index order.
    const QString path = folder + QStringLiteral("/photo_%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
    files << path;
    // Existing files are reused but still listed, so every run returns all 40 paths.
    if (QFile::exists(path)) continue;
    // i % 4 == 1 gives 10 portraits of 3000 × 4000, and i % 4 == 3 gives 10 landscape files tagged
    // to turn right. The remaining 20 are plain landscape.
    const bool portrait = i % 4 == 1;
    QByteArray jpeg = encodeJpeg(photographLike(portrait ? 3000 : 4000, portrait ? 4000 : 3000,
                                                static_cast<unsigned>(i + 1)),
                                 kCameraQuality);
    if (i % 4 == 3) jpeg = withTurnRight(jpeg);
    writeWholeFile(path, jpeg);
  }
  return files;
}

QStringList catalogRow(int seq, int count, const QString& location, const QString& widths,
                       const QString& heights) {
  // The row starts as count_ empty strings; only the columns set below get values.
  QStringList row(catalog_col::count_);
  row[catalog_col::photo_count] = QString::number(count);
  row[catalog_col::photo_width] = widths;
  row[catalog_col::photo_height] = heights;
  row[catalog_col::location] = location;
  row[catalog_col::tpl_seq] = QString::number(seq);
  row[catalog_col::landscape_count] = QString::number(count);
  row[catalog_col::portrait_count] = QString::number(count);
  row[catalog_col::frame_count] = QStringLiteral("250");
  return row;
}

// Templates with free slots (full-frame crops) and fixed slots, and movies of a realistic size.
void buildLibrary(Project& project, const QString& root) {
  QDir().mkpath(root + QStringLiteral("/smxcwjj/wj_0_or_1"));
  // The fixed seed gives the same movie bytes on every run, each in 0–63.
  std::mt19937 rng(7);
  QByteArray movie(300 * 1024, Qt::Uninitialized);
  for (char& c : movie) c = static_cast<char>(rng() % 64);
  struct SlotShape {
    int count;
    const char* widths;
    const char* heights;
    bool portrait;
  };
  const SlotShape shapes[] = {{1, "|0|", "|0|", false},
                              {1, "|1280|", "|720|", false},
                              {2, "|960|960|", "|720|720|", false},
                              {3, "|640|640|640|", "|480|480|480|", false},
                              {1, "|0|", "|0|", true},
                              {2, "|720|720|", "|960|960|", true}};
  int seq = 0;
  for (const SlotShape& s : shapes) {
    const QString location = root + QStringLiteral("/tpl_%1.rar").arg(seq);
    // Appending seq makes each package's content different. Packages already on disk are kept, but
    // rows are appended on every call, which works because each round builds a fresh Project.
    if (!QFile::exists(location)) write_package(location, movie + QByteArray::number(seq));
    (s.portrait ? project.ListView_shuzhaopian : project.ListView_hengzhaopian)
        .append(catalogRow(seq++, s.count, location, s.widths, s.heights));
  }
  const QString closing = root + QStringLiteral("/smxcwjj/wj_0_or_1/wj_1.rar");
  if (!QFile::exists(closing)) write_package(closing, movie);
}

void timeDjpeg(const QStringList& files, Figures& figures) {
  // RUSAGE_CHILDREN counts only children that have been waited for. std::system waits, so the
  // shell and djpeg of every call are included by the second reading.
  const double cpu = cpuMs(RUSAGE_CHILDREN);
  const auto start = Clock::now();
  for (const QString& f : files) {
    const std::string cmd = "djpeg -outfile /dev/null '" + f.toStdString() + "'";
    // A failed decode is reported, but its time still counts in the average.
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "djpeg failed on %s\n", cmd.c_str());
  }
  figures.keepBest(msSince(start) / files.size(), (cpuMs(RUSAGE_CHILDREN) - cpu) / files.size());
}

void timeImport(const QStringList& files, const QString& libraryRoot, const QString& runRoot,
                Figures& figures) {
  // The run folder is emptied each round so every import starts from nothing, while the library
  // and the photos are kept.
  QDir(runRoot).removeRecursively();
  Project project;
  buildLibrary(project, libraryRoot);
  const Workspace ws(runRoot, libraryRoot);
  PhotoImportOptions options;
  // RUSAGE_SELF covers all threads of this process, so the import's worker threads are counted.
  const double cpu = cpuMs(RUSAGE_SELF);
  const auto start = Clock::now();
  const PhotoImportResult result = importPhotos(project, ws, files, options, {});
  figures.keepBest(msSince(start) / files.size(), (cpuMs(RUSAGE_SELF) - cpu) / files.size());
  if (result.imported != files.size())
    std::fprintf(stderr, "only %d photographs imported: %s\n", result.imported,
                 qPrintable(result.message));
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  const QString root = QDir::tempPath() + QStringLiteral("/solvane-bench-photos");
  std::printf("generating %d photographs 4000 × 3000 (once, kept in %s)...\n", kPhotos,
              qPrintable(root));
  const QStringList files = generatePhotos(root + QStringLiteral("/in"));
  qint64 bytes = 0;
  for (const QString& f : files) bytes += QFileInfo(f).size();
  std::printf("average JPEG size %.1f MB\n", bytes / double(files.size()) / 1e6);

  Figures import, djpeg;
  // The three rounds alternate djpeg and import so both see similar machine load; each Figures
  // keeps its best round.
  for (int round = 0; round < 3; ++round) {
    timeDjpeg(files, djpeg);
    timeImport(files, root + QStringLiteral("/lib"), root + QStringLiteral("/run"), import);
  }
  // hardware_concurrency may return 0; the floor of 1 keeps the per-core division below
  // meaningful.
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::printf(
      "Photo import: %.1f ms per photograph end to end (%d photographs 4000 × 3000, "
      "%u threads); one full-size djpeg decode %.1f ms; ratio %.2f\n",
      import.wall, kPhotos, threads, djpeg.wall, import.wall / djpeg.wall);
  std::printf(
      "Photo import CPU: %.1f ms per photograph over all threads; djpeg %.1f ms per "
      "decode; ratio %.2f (per core %.2f)\n",
      import.cpu, djpeg.cpu, import.cpu / djpeg.cpu, import.cpu / threads / djpeg.cpu);
  return 0;
}
