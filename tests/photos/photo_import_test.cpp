// The whole import of a batch: staging folders, thumbnails, bad files, stopping, and the
// parallel run matching the one-at-a-time run.
#include <deque>
#include <mutex>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "model/columns.h"
#include "model/error.h"
#include "model/project.h"
#include "model/sentinels.h"
#include "model/workspace.h"
#include "photo_fixtures.h"
#include "photos/jpeg_decoder.h"
#include "photos/photo_import.h"
#include "photos/photo_renderer.h"
#include "photos/staging_paths.h"
#include "support/fixtures.h"
#include "templates/package.h"

namespace solvane {
namespace {

// One string per row with cells joined by '|', so tables compare as plain string lists.
QStringList allRows(const Table& t) {
  QStringList out;
  for (int i = 0; i < t.count(); ++i) out << t.row(i).join('|');
  return out;
}

// Every table and field the import may touch, as text, to compare whole projects.
QStringList importState(const Project& p) {
  // Tables and fields are appended in a fixed order, so two projects give equal lists only when
  // every listed table and counter matches.
  QStringList s = allRows(p.ListView_daoruxiangpian);
  s << allRows(p.ListView_daoruxiangpianchuli) << allRows(p.suiListView_xiangpian_liebiao)
    << allRows(p.ListView_hengzhaopian_suijishu) << allRows(p.ListView_shuzhaopian_suijishu)
    << allRows(p.ListView_hengzhaopian_suijishu_wei_1)
    << allRows(p.ListView_shuzhaopian_suijishu_wei_1) << QString::number(p.Edit_mobanleijia_sum)
    << QString::number(p.Edit_daoru_moban_kaishishiyong_kaiguan)
    << QString::number(p.Edit_wj_1_jy_leijia) << p.Edit_str_mulu1;
  return s;
}

// Gives only names one level down, files and folders alike, sorted by name so listings compare in
// a stable order. A missing folder gives an empty list.
QStringList filesBelow(const QString& folder) {
  QStringList out;
  QDir dir(folder);
  for (const QString& f :
       dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    out << f;
  return out;
}

class PhotoImport : public ::testing::Test {
 protected:
  // Staging goes under run/ and the library under lib/ of the scratch folder. dir is declared
  // before ws, so it already exists when this initializer reads its path.
  PhotoImport() : ws(dir.qpath() + "/run", dir.qpath() + "/lib") {
    QDir().mkpath(ws.libraryRoot());
    // After setup, the landscape catalog holds the single template (seq 0) and then the triple one
    // (seq 2), and the portrait catalog holds seq 1.
    test::addSingleTemplates(project, ws.libraryRoot());
    const QString triple = ws.libraryRoot() + "/landscape_3.rar";
    write_package(triple, "triple movie");
    project.ListView_hengzhaopian.append(
        test::catalogRow(2, 3, 3, 0, triple, "|300|200|100|", "|200|150|100|"));
    test::writeClosingMovie(ws.libraryRoot());
  }

  QString photo(const std::string& name, int w, int h, int orientation = 0) {
    // Photographs go under in/, and writing the same name again overwrites the file.
    return test::writeJpeg(dir / "in" / name, w, h, orientation);
  }

  PhotoImportResult run(const QStringList& files, std::vector<int> draws = {},
                        const JobControl& job = {}, int threads = 0) {
    // Empty draws make every draw answer 0, and threads is passed on as given.
    PhotoImportOptions options;
    options.draw = test::drawSequence(std::move(draws));
    options.threads = threads;
    return importPhotos(project, ws, files, options, job);
  }

  test::ScratchDir dir;
  Workspace ws;
  Project project;
};

TEST_F(PhotoImport, ThreePhotographInstanceGetsOneFolderWithMovieAndThreePictures) {
  QStringList files;
  for (int i = 0; i < 12; ++i) files << photo("p" + std::to_string(i) + ".jpg", 160, 120);
  std::vector<std::pair<long long, long long>> steps;
  JobControl job;
  job.progress = [&](long long d, long long t) { steps.emplace_back(d, t); };
  const PhotoImportResult result = run(files, {1}, job);  // the first row draws the triple

  EXPECT_EQ(result.imported, 12);
  EXPECT_TRUE(result.message.isEmpty());
  EXPECT_EQ(filesBelow(staging::instanceFolder(ws, "1")),
            (QStringList{"picture_1.rar", "picture_2.rar", "picture_3.rar", "w_j_1.rar"}));
  EXPECT_EQ(test::readFile(staging::instanceMovie(ws, "1").toStdString()), "triple movie");
  // Each slot picture takes its slot's size from the catalog row: the second is 200 × 150 and the
  // third 100 × 100.
  EXPECT_EQ(photoUprightSize(staging::slotPicture(ws, "1", "picture_2")), QSize(200, 150));
  EXPECT_EQ(photoUprightSize(staging::slotPicture(ws, "1", "picture_3")), QSize(100, 100));
  // The triple takes photographs 1–3 and every later draw answers 0, so the other nine get one
  // instance each, numbered 2 to 10.
  EXPECT_EQ(filesBelow(staging::instanceFolder(ws, "10")),
            (QStringList{"picture_1.rar", "w_j_10.rar"}));
  EXPECT_EQ(test::readFile(staging::closingMovie(ws).toStdString()), "closing movie");

  const Table& photos = project.ListView_daoruxiangpian;
  ASSERT_EQ(photos.count(), 12);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(photos.cell(i, photo_col::seq), QString::number(i + 1));
    EXPECT_EQ(photos.cell(i, photo_col::thumb_done), word::jiancai_yes);
    EXPECT_EQ(photos.cell(i, photo_col::crop_done), word::jiancai_yes);
    // Thumbnails are numbered per photograph from 1, matching the seq column.
    EXPECT_EQ(QImage(staging::thumbnailFile(ws, i + 1)).size(), QSize(158, 120));
  }
  EXPECT_EQ(project.suiListView_xiangpian_liebiao.count(), 12);
  ASSERT_FALSE(steps.empty());
  // The last progress report is 48 of 48 for twelve photographs, and the done count never goes
  // back.
  EXPECT_EQ(steps.back(), std::make_pair(48LL, 48LL));
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i - 1].first, steps[i].first);
}

TEST_F(PhotoImport, SecondImportAddsInstancesAndLeavesEarlierOnesUntouched) {
  run({photo("a.jpg", 160, 120), photo("b.jpg", 120, 160)});
  const QByteArray firstPicture =
      test::readFile(staging::slotPicture(ws, "1", "picture_1").toStdString());
  const QByteArray firstThumb = test::readFile(staging::thumbnailFile(ws, 2).toStdString());
  // The first import leaves this project flag off.
  EXPECT_FALSE(project.Edit_daoru_moban_kaishishiyong_kaiguan);

  run({photo("c.jpg", 160, 120), photo("d.jpg", 160, 120), photo("e.jpg", 120, 160)});
  // The second batch must not rewrite earlier staging files: the bytes of instance 1's picture and
  // thumbnail 2 are identical.
  EXPECT_EQ(test::readFile(staging::slotPicture(ws, "1", "picture_1").toStdString()), firstPicture);
  EXPECT_EQ(test::readFile(staging::thumbnailFile(ws, 2).toStdString()), firstThumb);
  // b.jpg, the portrait, took instance 2, while c, d and e get instances 3 to 5 with one picture
  // and one movie each.
  EXPECT_EQ(filesBelow(staging::instanceFolder(ws, "2")),
            (QStringList{"picture_1.rar", "w_j_2.rar"}));
  for (const char* t : {"3", "4", "5"})
    EXPECT_EQ(filesBelow(staging::instanceFolder(ws, t)).size(), 2) << t;
  EXPECT_TRUE(QFile::exists(staging::thumbnailFile(ws, 5)));
  // The photo table accumulates across runs with seq continuing at 5, while the processing table
  // holds only the second batch's 3 rows.
  EXPECT_EQ(project.ListView_daoruxiangpian.count(), 5);
  EXPECT_EQ(project.ListView_daoruxiangpian.cell(4, photo_col::seq), "5");
  EXPECT_EQ(project.ListView_daoruxiangpianchuli.count(), 3);
}

TEST_F(PhotoImport, FreeSlotsFollowTheProjectCropSettings) {
  const QString free = ws.libraryRoot() + "/free.rar";
  write_package(free, "free movie");
  project.ListView_hengzhaopian.clear();
  // A slot size of 0 × 0 makes the staged size come from the project's crop settings instead of
  // the row.
  project.ListView_hengzhaopian.append(test::catalogRow(5, 1, 1, 0, free, "|0|", "|0|"));
  run({photo("wide.jpg", 200, 100)});
  // With the project's initial crop settings, the 200 × 100 picture is staged at 1920 × 1080.
  // After switching to moren, it keeps its 2:1 shape at 1920 × 960.
  EXPECT_EQ(photoUprightSize(staging::slotPicture(ws, "1", "picture_1")), QSize(1920, 1080));
  project.crop_settings.landscape = CropSettings::Landscape::moren;
  run({photo("wide2.jpg", 200, 100)});
  EXPECT_EQ(photoUprightSize(staging::slotPicture(ws, "2", "picture_1")), QSize(1920, 960));
}

TEST_F(PhotoImport, PhonePortraitIsImportedUprightAsPortrait) {
  // Stored at 160 × 120 with orientation 6, the photograph is upright 120 × 160. It is therefore
  // recorded as portrait with width and height swapped and goes to the portrait template.
  run({photo("phone.jpg", 160, 120, 6)});
  const Table& photos = project.ListView_daoruxiangpian;
  EXPECT_EQ(photos.cell(0, photo_col::orientation), word::shu_zhao);
  EXPECT_EQ(photos.cell(0, photo_col::width), "120");
  EXPECT_EQ(photos.cell(0, photo_col::height), "160");
  // The thumbnail is upright too, 120 × 158, the transpose of a landscape thumbnail's 158 × 120.
  EXPECT_EQ(QImage(staging::thumbnailFile(ws, 1)).size(), QSize(120, 158));
  // Portrait slot 600 × 800: the upright picture's top-left quadrant is the stored
  // bottom-left one (blue).
  const QImage slot =
      decodeJpeg(test::readFile(staging::slotPicture(ws, "1", "picture_1").toStdString()), {}, "s")
          .picture;
  EXPECT_EQ(slot.size(), QSize(600, 800));
  EXPECT_TRUE(test::near(slot.pixelColor(20, 20), Qt::blue));
  // The quarter turn also moves the stored top-left red quadrant to the upright top-right.
  EXPECT_TRUE(test::near(slot.pixelColor(580, 20), Qt::red));
}

// A progressive file that ends properly but whose second scan header is damaged: the
// check passes and the decoder gives up while the batch is prepared.
QByteArray damagedLaterScan() {
  // A small progressive file, so it has more than one scan.
  QByteArray bytes = test::jpegBytes(test::quadrantPicture(64, 64), 0, true);
  const qsizetype first = bytes.indexOf(QByteArray("\xFF\xDA", 2));
  // The second search starts past the first start-of-scan marker, so it finds the next scan
  // header.
  const qsizetype second = bytes.indexOf(QByteArray("\xFF\xDA", 2), first + 2);
  // Offset 4 skips the two-byte marker and the two-byte length and lands on the scan's component
  // count. A JPEG scan names at most four components, while the end of the file stays intact.
  bytes[second + 4] = char(9);  // component count
  return bytes;
}

TEST_F(PhotoImport, BadFilesAreLeftOutWithReasonsAndTheRestIsImported) {
  const QByteArray good = test::jpegBytes(test::quadrantPicture(160, 120));
  test::writeFile(dir / "in/picture.jpg", QByteArray("\x89PNG\r\n\x1a\nrest", 12));
  test::writeFile(dir / "in/empty.jpg", QByteArray());
  // Keeps at most 300 bytes, or half the file if that is less, so the cut falls before the picture
  // data.
  test::writeFile(dir / "in/cut.jpg", good.left(good.size() / 2 > 300 ? 300 : good.size() / 2));
  QByteArray huge = good;
  const qsizetype sof = huge.indexOf(QByteArray("\xFF\xC0", 2));
  // Past the FF C0 marker come a two-byte length and one precision byte, so offsets 5–6 hold the
  // height and 7–8 the width.
  huge[sof + 5] = char(0x27), huge[sof + 6] = char(0x10);  // 10000 high
  huge[sof + 7] = char(0x2E), huge[sof + 8] = char(0xE0);  // 12000 wide
  test::writeFile(dir / "in/huge.jpg", huge);
  test::writeFile(dir / "in/late.jpg", damagedLaterScan());
  // Busy content, so that picture data make up most of the file.
  QImage busy = test::quadrantPicture(256, 192);
  // About one pixel in five gets a scrambled colour, so the encoded scan data do not compress away
  // and dominate the file size.
  for (int y = 0; y < busy.height(); ++y)
    for (int x = 0; x < busy.width(); ++x)
      if ((x * 7 + y * 13) % 5 == 0)
        busy.setPixel(x, y, 0xff000000 | uint(x * y * 2654435761u) >> 8);
  const QByteArray busyJpeg = test::jpegBytes(busy);
  // mostly.jpg keeps 85% of the bytes and is imported, while little.jpg keeps 25% and is left out.
  test::writeFile(dir / "in/mostly.jpg", busyJpeg.left(busyJpeg.size() * 85 / 100));
  test::writeFile(dir / "in/little.jpg", busyJpeg.left(busyJpeg.size() * 25 / 100));
  // A folder with a JPEG name, and missing.jpg is never written at all.
  QDir().mkpath(dir.qpath() + "/in/folder.jpg");
  const QString in = dir.qpath() + "/in/";
  const QStringList files{photo("ok1.jpg", 160, 120), in + "picture.jpg", in + "empty.jpg",
                          in + "missing.jpg",         in + "cut.jpg",     in + "huge.jpg",
                          photo("ok2.jpg", 120, 160), in + "late.jpg",    in + "mostly.jpg",
                          in + "little.jpg",          in + "folder.jpg"};

  const PhotoImportResult result = run(files);
  EXPECT_EQ(result.imported, 3);
  // Left-out files keep the chosen order: indexes 1–5 (picture, empty, missing, cut, huge), 7
  // (late), 9 (little) and 10 (folder).
  EXPECT_EQ(result.leftOut, files.mid(1, 5) + (QStringList{files[7], files[9], files[10]}));
  for (const char* part :
       {"picture.jpg: not a JPEG file (starts with 89 50 4E 47)", "empty.jpg: the file is empty",
        "missing.jpg: cannot open", "cut.jpg: the file is cut short before its picture data",
        "huge.jpg: the picture is 12000 × 10000 pixels", "late.jpg: damaged JPEG data",
        "little.jpg: the file is cut short; only", "folder.jpg: is a folder"})
    EXPECT_TRUE(result.message.contains(QString::fromUtf8(part))) << part << "\n"
                                                                  << result.message.toStdString();
  const Table& photos = project.ListView_daoruxiangpian;
  ASSERT_EQ(photos.count(), 3);
  EXPECT_EQ(photos.cell(1, photo_col::file_name), "ok2");
  // ok2 is the portrait, so it takes instance 2, and mostly becomes instance 3.
  EXPECT_EQ(photos.cell(1, photo_col::template_folder), "2");
  EXPECT_EQ(photos.cell(2, photo_col::file_name), "mostly");
  // The part of the truncated photograph that is present is staged: its top-left is red.
  const QImage slot =
      decodeJpeg(test::readFile(staging::slotPicture(ws, "3", "picture_1").toStdString()), {}, "s")
          .picture;
  // Sums a 50 × 50 block inside the top-left quadrant, red against green plus blue.
  long red = 0, others = 0;
  for (int y = 10; y < 60; ++y)
    for (int x = 10; x < 60; ++x) {
      red += qRed(slot.pixel(x, y));
      others += qGreen(slot.pixel(x, y)) + qBlue(slot.pixel(x, y));
    }
  EXPECT_GT(red, others) << "mostly red where the photograph is red";
  // late.jpg fails while the batch is prepared, so no instance 4 folder and no thumbnail 4 may
  // remain.
  EXPECT_EQ(filesBelow(staging::instanceFolder(ws, "4")), QStringList{});
  EXPECT_FALSE(QFile::exists(staging::thumbnailFile(ws, 4)));
}

TEST_F(PhotoImport, BatchOfOnlyBadFilesChangesNothing) {
  run({photo("keep.jpg", 160, 120)});
  // Snapshot after one successful import, to show that a failing batch alters nothing.
  const QStringList before = importState(project);
  test::writeFile(dir / "in/x.jpg", "text, not a picture");
  const PhotoImportResult result = run({dir.qpath() + "/in/x.jpg"});
  EXPECT_EQ(result.imported, 0);
  EXPECT_TRUE(result.message.startsWith("None of the 1 chosen files"))
      << result.message.toStdString();
  EXPECT_EQ(importState(project), before);
}

TEST_F(PhotoImport, StoppedImportLeavesTheProjectAsItWas) {
  run({photo("a.jpg", 160, 120), photo("b.jpg", 160, 120)});
  const QStringList before = importState(project);
  const QStringList instancesBefore = filesBelow(staging::root(ws));

  // Stops at three different points, after 1, 4 and 9 progress units. Each attempt must throw
  // Cancelled and restore everything.
  for (long long stopAt : {1LL, 4LL, 9LL}) {
    std::stop_source stop;
    JobControl job;
    job.stop = stop.get_token();
    job.progress = [&](long long done, long long) {
      // The stop is requested from inside the progress callback, so the import notices it mid-run.
      if (done >= stopAt) stop.request_stop();
    };
    QStringList files;
    // Each round rewrites the same three input files.
    for (int i = 0; i < 3; ++i) files << photo("s" + std::to_string(i) + ".jpg", 160, 120);
    EXPECT_THROW(run(files, {}, job), Cancelled) << stopAt;
    EXPECT_EQ(importState(project), before) << stopAt;
    // The staging listing matches the one before, so no instance folders from the stopped batch
    // remain. Thumbnail 3, the batch's first, must not exist either.
    EXPECT_EQ(filesBelow(staging::root(ws)), instancesBefore) << stopAt;
    EXPECT_FALSE(QFile::exists(staging::thumbnailFile(ws, 3))) << stopAt;
  }
}

TEST_F(PhotoImport, ParallelRunGivesTheSameTablesAndFilesAsOneAtATime) {
  QStringList files;
  // Every third photograph (i = 0, 3, 6, 9, 12) is stored 120 × 160 and the rest 160 × 120, and i
  // = 0, 4, 8, 12 carry orientation 6. So i = 0 is upright landscape and i = 4 upright portrait, a
  // mix of both catalogs.
  for (int i = 0; i < 13; ++i)
    files << photo("m" + std::to_string(i) + ".jpg", i % 3 ? 160 : 120, i % 3 ? 120 : 160,
                   i % 4 == 0 ? 6 : 0);
  const std::vector<int> draws{1, 0, 2, 1, 0, 1, 2, 0, 0, 1, 1, 0, 2};
  // A single-threaded run gives the reference tables and files.
  run(files, draws, {}, 1);
  const QStringList sequential = importState(project);
  QByteArrayList sequentialFiles;
  // Collects the bytes of every instance file, in instance order and then name order.
  for (int t = 1; t <= project.Edit_mobanleijia_sum; ++t)
    for (const QString& f : filesBelow(staging::instanceFolder(ws, QString::number(t))))
      sequentialFiles << test::readFile(
          (staging::instanceFolder(ws, QString::number(t)) + f).toStdString());

  // A fresh project with only the catalogs copied, so the parallel import starts from the same
  // empty state.
  Project second;
  second.ListView_hengzhaopian = project.ListView_hengzhaopian;
  second.ListView_shuzhaopian = project.ListView_shuzhaopian;
  project = second;
  // A separate run root keeps the second run's staging apart from the first, while both share the
  // library.
  const Workspace otherRun(dir.qpath() + "/run2", ws.libraryRoot());
  PhotoImportOptions options;
  // A new sequence with the same draws, since the first one was consumed.
  options.draw = test::drawSequence(draws);
  options.threads = 2;
  importPhotos(project, otherRun, files, options, {});
  QStringList parallel = importState(project);
  // Run-root paths in the state text are mapped back, so only content differences count.
  parallel.replaceInStrings(dir.qpath() + "/run2", dir.qpath() + "/run");
  EXPECT_EQ(parallel, sequential);
  QByteArrayList parallelFiles;
  for (int t = 1; t <= project.Edit_mobanleijia_sum; ++t)
    for (const QString& f : filesBelow(staging::instanceFolder(otherRun, QString::number(t))))
      parallelFiles << test::readFile(
          (staging::instanceFolder(otherRun, QString::number(t)) + f).toStdString());
  // Parallel staging must match the sequential one byte for byte, file by file.
  EXPECT_EQ(parallelFiles, sequentialFiles);
}

}  // namespace
}  // namespace solvane
