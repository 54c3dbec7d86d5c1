// Deleting, replacing and swapping photographs on really imported projects: instance folders,
// movie names, thumbnails, counters and tables after every edit, and a failing edit leaving
// everything as it was.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "model/columns.h"
#include "model/error.h"
#include "model/project.h"
#include "model/sentinels.h"
#include "model/workspace.h"
#include "photo_fixtures.h"
#include "photos/photo_editing.h"
#include "photos/photo_import.h"
#include "photos/staging_paths.h"
#include "support/fixtures.h"
#include "templates/package.h"

namespace solvane {
namespace {

// Reads a whole file. A missing or unreadable file gives an empty array, so comparisons treat it
// as empty.
QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Plain file names in a folder, sorted by name, without subfolders.
QStringList filesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files, QDir::Name);
}

class PhotoEditing : public ::testing::Test {
 protected:
  // The workspace lives under the scratch dir. The library gets the single templates, a two-photo
  // landscape package whose movie bytes are "pair movie", and a closing movie.
  PhotoEditing() : ws(dir.qpath() + "/run", dir.qpath() + "/lib") {
    QDir().mkpath(ws.libraryRoot());
    test::addSingleTemplates(project, ws.libraryRoot());
    // Batches of five or more may draw it: import(…, {1}) gives rows 0 and 1 instance 1.
    const QString pair = ws.libraryRoot() + "/landscape_2.rar";
    write_package(pair, "pair movie");
    project.ListView_hengzhaopian.append(
        test::catalogRow(2, 2, 2, 0, pair, "|300|200|", "|200|150|"));
    test::writeClosingMovie(ws.libraryRoot());
  }

  // Landscape photographs of distinct proportions, so their thumbnails differ.
  QStringList photos(int n, const std::string& prefix = "p") {
    // Each photo is 10 pixels wider than the one before, all at height 120.
    QStringList files;
    for (int i = 0; i < n; ++i)
      files << test::writeJpeg(dir / "in" / (prefix + std::to_string(i) + ".jpg"), 160 + 10 * i,
                               120);
    return files;
  }

  void import(const QStringList& files, std::vector<int> draws = {}) {
    // draws becomes the import's sequence of random draws.
    PhotoImportOptions options;
    options.draw = test::drawSequence(std::move(draws));
    importPhotos(project, ws, files, options, {});
  }

  // The thumbnail bytes of every photograph, by its path.
  std::map<QString, QByteArray> thumbnailsByPath() const {
    // Thumbnails are numbered from 1, so row i reads thumbnail i + 1.
    std::map<QString, QByteArray> out;
    for (int i = 0; i < table().count(); ++i)
      out[table().cell(i, photo_col::path)] = bytesOf(staging::thumbnailFile(ws, i + 1));
    return out;
  }

  // Cell i shows the photograph of row i, and there is no thumbnail beyond the last row.
  void expectThumbnailsFollowRows(const std::map<QString, QByteArray>& byPath) const {
    for (int i = 0; i < table().count(); ++i) {
      const QString path = table().cell(i, photo_col::path);
      ASSERT_TRUE(byPath.count(path)) << path.toStdString();
      EXPECT_EQ(bytesOf(staging::thumbnailFile(ws, i + 1)), byPath.at(path)) << "row " << i;
    }
    // No thumbnail may remain one place past the last row.
    EXPECT_FALSE(QFile::exists(staging::thumbnailFile(ws, table().count() + 1)));
  }

  // Rows numbered 1 … n, the display list mirroring them, instances 1 … m by first
  // appearance, each with its folder and its movie.
  void expectConsistent() const {
    // m is the highest instance seen so far. A row may only reuse an instance or open m + 1, which
    // enforces numbering by first appearance. At the end the counter must equal m and no folder m
    // + 1 may exist.
    const Table& photos = table();
    ASSERT_EQ(project.suiListView_xiangpian_liebiao.count(), photos.count());
    int m = 0;
    for (int i = 0; i < photos.count(); ++i) {
      EXPECT_EQ(photos.cell(i, photo_col::seq), QString::number(i + 1));
      EXPECT_EQ(project.suiListView_xiangpian_liebiao.cell(i, 1),
                photos.cell(i, photo_col::file_name));
      const int t = photos.cell(i, photo_col::template_folder).toInt();
      EXPECT_LE(t, m + 1) << "row " << i << " opens instance " << t << " after " << m;
      m = std::max(m, t);
      EXPECT_TRUE(QFile::exists(staging::instanceMovie(ws, QString::number(t)))) << t;
      EXPECT_TRUE(QFile::exists(
          staging::slotPicture(ws, QString::number(t), photos.cell(i, photo_col::picture_name))));
    }
    EXPECT_EQ(project.Edit_mobanleijia_sum, m);
    EXPECT_FALSE(QDir(staging::instanceFolder(ws, QString::number(m + 1))).exists());
  }

  // Every file below the working tree with its bytes.
  std::map<QString, QByteArray> workingFiles() const {
    // Folders are recorded too, with the placeholder "folder", so a created or removed empty
    // folder shows as a difference.
    std::map<QString, QByteArray> out;
    QDirIterator it(ws.WorkPath("smxcwjj\\"), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      out[path] = QFileInfo(path).isFile() ? bytesOf(path) : QByteArray("folder");
    }
    return out;
  }

  QStringList tables() const {
    // A snapshot of both photo tables row by row, plus the instance counter and the down id (-1
    // when unset). It is used to check that a refused or failed edit changed nothing.
    QStringList s;
    for (const Table* t :
         {&project.ListView_daoruxiangpian, &project.suiListView_xiangpian_liebiao})
      for (int i = 0; i < t->count(); ++i) s << t->row(i).join('|');
    s << QString::number(project.Edit_mobanleijia_sum)
      << QString::number(project.Edit_xiangpian_down_id.value_or(-1));
    return s;
  }

  const Table& table() const { return project.ListView_daoruxiangpian; }
  QString folderOf(int row) const { return table().cell(row, photo_col::template_folder); }

  test::ScratchDir dir;
  Workspace ws;
  Project project;
};

TEST_F(PhotoEditing, DeletingTheMiddleOfThreeSingleInstancesRenumbersTheLastOne) {
  import(photos(3));
  // Three singles take instances 1, 2 and 3. Instance 3's picture is kept so it can be followed
  // through the renumbering.
  const QByteArray thirdPicture = bytesOf(staging::slotPicture(ws, "3", "picture_1"));
  const QString third = table().cell(2, photo_col::path);

  // Deleting row 1 removes instance 2, so instance 3 becomes 2. Its folder then holds picture_1
  // with the old picture bytes and a movie renamed w_j_2, and folder 3 is gone.
  EXPECT_EQ(deletePhoto(project, ws, 1), DeleteOutcome::Deleted);
  EXPECT_EQ(project.Edit_mobanleijia_sum, 2);
  EXPECT_EQ(filesIn(staging::instanceFolder(ws, "2")), (QStringList{"picture_1.rar", "w_j_2.rar"}));
  EXPECT_EQ(bytesOf(staging::slotPicture(ws, "2", "picture_1")), thirdPicture);
  EXPECT_FALSE(QDir(staging::instanceFolder(ws, "3")).exists());
  EXPECT_EQ(table().cell(1, photo_col::path), third);
  // Edit_xiangpian_down_id is left unset.
  EXPECT_FALSE(project.Edit_xiangpian_down_id);
  expectConsistent();
}

TEST_F(PhotoEditing, DeletingPhotographTwoOfFiveKeepsEveryThumbnailWithItsRow) {
  import(photos(5));
  const auto before = thumbnailsByPath();
  const QString third = table().cell(2, photo_col::path);
  // Deleting row 1 of five shifts the rows up, so thumbnail 2 now holds the former third row's
  // thumbnail.
  deletePhoto(project, ws, 1);
  ASSERT_EQ(table().count(), 4);
  EXPECT_EQ(bytesOf(staging::thumbnailFile(ws, 2)), before.at(third));
  expectThumbnailsFollowRows(before);
  expectConsistent();
}

TEST_F(PhotoEditing, APhotographSharingItsInstanceStaysUntilItIsReplaced) {
  import(photos(5), {1});  // rows 0 and 1 share instance 1
  ASSERT_EQ(folderOf(1), "1");
  const QStringList tablesBefore = tables();
  const auto filesBefore = workingFiles();
  // Row 1 shares instance 1 with row 0, so it cannot be deleted alone. The result asks for a
  // replacement, and no table or file changes.
  EXPECT_EQ(deletePhoto(project, ws, 1), DeleteOutcome::NeedsReplacement);
  EXPECT_EQ(tables(), tablesBefore);
  EXPECT_EQ(workingFiles(), filesBefore);
}

TEST_F(PhotoEditing, DeletingSelectedRowsRemovesTheLoneOnesAndNamesTheSharedOnes) {
  import(photos(6), {1});  // instance 1: rows 0, 1; rows 2 … 5: instances 2 … 5
  const auto before = thumbnailsByPath();
  const QString kept = table().cell(4, photo_col::path);
  // Rows 5, 1 and 3 are given out of order. Row 1 shares instance 1 and is returned. Rows 3 and 5,
  // the lone instances 3 and 5, are removed, and the former row 4 (instance 4) becomes row 3 in
  // instance 3.
  EXPECT_EQ(deletePhotos(project, ws, {5, 1, 3}), (std::vector<int>{1}));
  ASSERT_EQ(table().count(), 4);
  EXPECT_EQ(table().cell(3, photo_col::path), kept);
  EXPECT_EQ(folderOf(3), "3");
  expectThumbnailsFollowRows(before);
  expectConsistent();
}

TEST_F(PhotoEditing, DeletingAllResetsTheCounterSoTheNextImportStartsAtInstanceOne) {
  import(photos(5), {1});
  // Clears the tables, random-draw lists, counters, thumbnails and staging root. The next import
  // then starts again at instance 1 with movie w_j_1.
  deleteAllPhotos(project, ws);
  EXPECT_TRUE(table().empty());
  EXPECT_TRUE(project.suiListView_xiangpian_liebiao.empty());
  EXPECT_TRUE(project.ListView_hengzhaopian_suijishu.empty());
  EXPECT_TRUE(project.ListView_shuzhaopian_suijishu_wei_1.empty());
  EXPECT_EQ(project.Edit_mobanleijia_sum, 0);
  EXPECT_EQ(project.Edit_xianshikuang_pailie, 0);
  EXPECT_TRUE(QDir(staging::thumbnailFolder(ws)).isEmpty());
  EXPECT_TRUE(QDir(staging::root(ws)).isEmpty());

  import(photos(2, "again"));
  EXPECT_EQ(folderOf(0), "1");
  EXPECT_EQ(folderOf(1), "2");
  EXPECT_EQ(filesIn(staging::instanceFolder(ws, "1")), (QStringList{"picture_1.rar", "w_j_1.rar"}));
  expectConsistent();
}

TEST_F(PhotoEditing, SwapExchangesRowsAndThumbnailsAndNumbersInstancesByFirstAppearance) {
  import(photos(5), {1});  // instance 1: rows 0, 1 (pair); rows 2 … 4: instances 2 … 4
  const auto before = thumbnailsByPath();
  const QString first = table().cell(0, photo_col::path);
  const QString fourth = table().cell(3, photo_col::path);
  const QByteArray singlePicture = bytesOf(staging::slotPicture(ws, "3", "picture_1"));

  // Before the swap, rows 0 and 1 are pair instance 1 and rows 2 to 4 are instances 2 to 4.
  // Afterwards row 0 holds the former instance 3. Numbering by first appearance then gives 1 to
  // it, 2 to the pair (rows 1 and 3), 3 to row 2 and 4 to row 4.
  swapPhotos(project, ws, 0, 3);
  EXPECT_EQ(table().cell(0, photo_col::path), fourth);
  EXPECT_EQ(table().cell(3, photo_col::path), first);
  // The single instance of row 0 now comes first, the pair second.
  const QStringList folders{folderOf(0), folderOf(1), folderOf(2), folderOf(3), folderOf(4)};
  EXPECT_EQ(folders, (QStringList{"1", "2", "3", "2", "4"}));
  EXPECT_EQ(filesIn(staging::instanceFolder(ws, "1")), (QStringList{"picture_1.rar", "w_j_1.rar"}));
  // The single picture and the pair movie move with their renumbered instances.
  EXPECT_EQ(bytesOf(staging::slotPicture(ws, "1", "picture_1")), singlePicture);
  EXPECT_EQ(bytesOf(staging::instanceMovie(ws, "2")), QByteArray("pair movie"));
  EXPECT_EQ(filesIn(staging::instanceFolder(ws, "2")),
            (QStringList{"picture_1.rar", "picture_2.rar", "w_j_2.rar"}));
  expectThumbnailsFollowRows(before);
  expectConsistent();
}

TEST_F(PhotoEditing, ADropSwapsOnlyCloserThanFiftyPixelsInBothDirections) {
  struct Case {
    QPoint dropped;
    bool swaps;
  };
  // A drop swaps only when both axes are under 50 pixels from the cell. 229 against 180 is 49 away
  // and swaps; 230 is 50 away and does not. 131 and 130 test the other side.
  const QPoint cell(180, 180);
  for (const Case& c : {Case{{229, 180}, true}, Case{{230, 180}, false}, Case{{131, 131}, true},
                        Case{{130, 180}, false}, Case{{180, 229}, true}, Case{{180, 230}, false},
                        Case{{229, 229}, true}, Case{{229, 230}, false}}) {
    EXPECT_EQ(dropLandsOn(c.dropped, cell), c.swaps) << c.dropped.x() << "," << c.dropped.y();
  }
  const std::vector<QPoint> cells{{0, 0}, {180, 0}, {360, 0}};
  // swapTarget returns the index of the other cell the drop lands on, or -1. A drop near its own
  // cell, or 90 pixels from each of two cells, changes nothing. (339, 30) is 21 and 30 pixels from
  // cell 2, so it picks that cell.
  EXPECT_EQ(swapTarget(0, {10, 5}, cells), -1) << "a cell dropped on its own place stays";
  EXPECT_EQ(swapTarget(0, {339, 30}, cells), 2);
  EXPECT_EQ(swapTarget(2, {90, 0}, cells), -1) << "halfway between two cells";
}

TEST_F(PhotoEditing, RandomReplacementDrawsOnlyFromTheOtherPhotographsOfTheOrientation) {
  import(photos(5), {1});  // instance 1: rows 0, 1
  // Candidates for row 1 are the other rows of its orientation, with row 1 itself excluded.
  EXPECT_EQ(replacementCandidates(project, 1), (std::vector<int>{0, 2, 3, 4}));
  const QString deleted = table().cell(1, photo_col::path);
  const QByteArray slotBefore = bytesOf(staging::slotPicture(ws, "1", "picture_2"));
  std::vector<int> pools;
  // The draw function receives the pool size, 4 here, and picks position 1. The deleted photo
  // leaves the table, and its slot picture in instance 1 is rewritten.
  ASSERT_TRUE(replaceWithRandomPhoto(project, ws, 1, [&](int n) {
    pools.push_back(n);
    return 1;
  }));
  EXPECT_EQ(pools, std::vector<int>{4});
  ASSERT_EQ(table().count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_NE(table().cell(i, photo_col::path), deleted);
  EXPECT_NE(bytesOf(staging::slotPicture(ws, "1", "picture_2")), slotBefore);
  expectConsistent();
}

TEST_F(PhotoEditing, RandomReplacementWithoutAnotherPhotographOfTheOrientationChangesNothing) {
  import(photos(5), {1});
  // An instance that mixes orientations: its portrait has no other portrait to stand in.
  project.ListView_daoruxiangpian.setCell(1, photo_col::orientation, word::shu_zhao);
  // Marking row 1 portrait while every other row is landscape leaves it with no candidate.
  EXPECT_TRUE(replacementCandidates(project, 1).empty());
  const QStringList tablesBefore = tables();
  const auto filesBefore = workingFiles();
  // With no candidate, the replacement returns false and produces the portrait message, and tables
  // and files stay untouched.
  EXPECT_FALSE(replaceWithRandomPhoto(project, ws, 1, [](int) { return 0; }));
  EXPECT_EQ(noCandidateMessage(project, 1),
            QStringLiteral("没有其它的竖照片可以用来补充模板，请手动添加新相片！"));
  EXPECT_EQ(tables(), tablesBefore);
  EXPECT_EQ(workingFiles(), filesBefore);
}

TEST_F(PhotoEditing, ChosenReplacementLeavesOneRowLessWithThumbnailsFollowingTheRows) {
  import(photos(5), {1});
  const auto before = thumbnailsByPath();
  const QString chosen = table().cell(4, photo_col::path);
  const QByteArray slotBefore = bytesOf(staging::slotPicture(ws, "1", "picture_2"));
  // Row 4's photo stands in for row 1. The table loses one row, the chosen photo moves up to row
  // 3, instance 1's second slot gets new bytes, and the counter stays 4.
  replaceWithPhoto(project, ws, 1, 4);
  ASSERT_EQ(table().count(), 4);
  EXPECT_EQ(table().cell(3, photo_col::path), chosen);
  EXPECT_NE(bytesOf(staging::slotPicture(ws, "1", "picture_2")), slotBefore);
  EXPECT_EQ(project.Edit_mobanleijia_sum, 4);
  // Row 3 is alone in its instance, so replacing it throws Error.
  EXPECT_THROW(replaceWithPhoto(project, ws, 3, 0), Error)
      << "a lone photograph is deleted, not replaced";
  expectThumbnailsFollowRows(before);
  expectConsistent();
}

TEST_F(PhotoEditing, ANewFileReplacementJoinsTheTableWithItsOwnThumbnail) {
  import(photos(5), {1});
  auto before = thumbnailsByPath();
  const QString added = test::writeJpeg(dir / "in" / "added.jpg", 300, 150);
  // Replacing row 0 by a new file keeps five rows. The new photo is appended as row 4 in slot
  // picture_1 of instance 1 with its own thumbnail 5. The map then gets an entry for it so every
  // row can be checked.
  replaceWithNewFile(project, ws, 0, added);
  ASSERT_EQ(table().count(), 5);
  EXPECT_EQ(table().cell(4, photo_col::path), added);
  EXPECT_EQ(table().cell(4, photo_col::picture_name), "picture_1");
  EXPECT_EQ(folderOf(4), "1");
  EXPECT_EQ(QImage(staging::thumbnailFile(ws, 5)).size(), QSize(158, 83));
  before[added] = bytesOf(staging::thumbnailFile(ws, 5));
  expectThumbnailsFollowRows(before);
  expectConsistent();
}

TEST_F(PhotoEditing, ANewFileIsCheckedForOrientationUprightAsImportSeesIt) {
  import(photos(5), {1});
  struct Case {
    int width, height, exif;
    QString mismatch;
  };
  const QString notLandscape = QStringLiteral("添加的新相片不是横照片,请重新添加！");
  // A square photo counts as landscape. EXIF orientations 6 and 8 are quarter turns, so once
  // upright a 200 by 100 file with 6 is portrait and a 100 by 200 file with 8 is landscape.
  for (const Case& c :
       {Case{200, 100, 0, {}}, Case{100, 100, 0, {}}, Case{100, 200, 0, notLandscape},
        Case{200, 100, 6, notLandscape}, Case{100, 200, 8, {}}}) {
    const QString file =
        test::writeJpeg(dir / "new" /
                            (std::to_string(c.width) + "x" + std::to_string(c.height) + "_" +
                             std::to_string(c.exif) + ".jpg"),
                        c.width, c.height, c.exif);
    EXPECT_EQ(newFileMismatch(project, 1, file), c.mismatch)
        << c.width << "x" << c.height << " exif " << c.exif;
  }
  // Once row 1 is portrait, a wide file gets the portrait message instead.
  project.ListView_daoruxiangpian.setCell(1, photo_col::orientation, word::shu_zhao);
  EXPECT_EQ(newFileMismatch(project, 1, test::writeJpeg(dir / "new" / "wide.jpg", 300, 100)),
            QStringLiteral("添加的新相片不是竖照片,请重新添加！"));
}

TEST_F(PhotoEditing, AnEditFailingHalfWayLeavesTablesThumbnailsAndFoldersAsTheyWere) {
  struct Case {
    const char* name;
    std::function<void()> edit;
    QString blocker;  // a stray folder where a renumbered instance is parked
  };
  import(photos(5), {1});
  // The swap puts the pair in rows 0 and 2, so each edit below must renumber an instance.
  swapPhotos(project, ws, 1, 2);  // rows: pair 1, single 2, pair 1, single 3, single 4
  ASSERT_EQ(folderOf(2), "1");
  // Each edit renumbers an instance, and a stray folder where it would be parked stops it
  // after it has already removed or rewritten files.
  const Case cases[] = {
      {"deleting the single of row 1", [&] { deletePhoto(project, ws, 1); }, "3_tp_wjj_3"},
      {"replacing the first of the pair", [&] { replaceWithPhoto(project, ws, 0, 3); },
       "2_tp_wjj_2"},
      {"replacing it by a new file",
       [&] { replaceWithNewFile(project, ws, 0, test::writeJpeg(dir / "in" / "x.jpg", 200, 100)); },
       "2_tp_wjj_2"},
      {"swapping rows 0 and 1", [&] { swapPhotos(project, ws, 0, 1); }, "2_tp_wjj_2"},
  };
  for (const Case& c : cases) {
    // A stray file in a stray folder under the staging root blocks the place where the edit parks
    // an instance. The blocker is removed after each case so the next one starts clean.
    const QString blocker = staging::root(ws) + c.blocker;
    QDir().mkpath(blocker);
    test::writeFile((blocker + "/stray").toStdString(), "in the way");
    const QStringList tablesBefore = tables();
    const auto filesBefore = workingFiles();
    // Each edit must throw Error and leave the tables and every working file and folder exactly as
    // before.
    EXPECT_THROW(c.edit(), Error) << c.name;
    EXPECT_EQ(tables(), tablesBefore) << c.name;
    EXPECT_EQ(workingFiles(), filesBefore) << c.name;
    QDir(blocker).removeRecursively();
  }
  // After all four failures the project still meets every consistency rule.
  expectConsistent();
}

TEST_F(PhotoEditing, DescriptionNamesTheFiveFieldsOfTheRow) {
  import({test::writeJpeg(dir / "in" / "Holiday.jpg", 200, 100),
          test::writeJpeg(dir / "in" / "tall.jpg", 100, 300)});
  // Row 1 is tall.jpg. It is described by its name without extension, its upper-cased extension,
  // width*height, portrait, and its 1-based sequence number 2. A photo wider than it is tall is
  // described as landscape.
  EXPECT_EQ(photoDescription(project, 1),
            (QStringList{"相片名称：tall", "相片类型：.JPG", "相片尺寸：100*300",
                         "横照竖照：竖照相片", "相片序号：2"}));
  EXPECT_EQ(photoDescription(project, 0)[3], QStringLiteral("横照竖照：横照相片"));
}

}  // namespace
}  // namespace solvane
