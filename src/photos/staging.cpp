/*
 * Stages the movie of each instance and the closing movie, crops photographs to their slots, and
 * writes the staged pictures as JPEGs. It also makes replacement crops and preview copies of the
 * slot pictures. Instance folders are named by a row's template_folder.
 */
#include "photos/staging.h"

#include <algorithm>
#include <cstring>
#include <map>

#include <QFileInfo>

#include "model/columns.h"
#include "model/error.h"
#include "model/file_io.h"
#include "model/project.h"
#include "model/sentinels.h"
#include "model/working_file.h"
#include "model/workspace.h"
#include "photos/jpeg_encoder.h"
#include "photos/photo_renderer.h"
#include "photos/photo_rows.h"
#include "photos/picture_memory.h"
#include "photos/staging_paths.h"
#include "templates/package.h"

namespace solvane {
namespace {

QString bumpCounter(long long& counter) { return QString::number(++counter); }

QSize slotSize(const Table& photos, int row) {
  return {photos.number(row, photo_col::need_width), photos.number(row, photo_col::need_height)};
}

// The last suffix is replaced and the folder kept: "a/b.jpg" with ".x" gives "a/b.x", and a name
// without a suffix gets the ending appended.
QString withEnding(const QString& path, const QString& ending) {
  const QFileInfo info(path);
  const QString stem = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
  return path.left(path.size() - info.fileName().size()) + stem + ending;
}

}  // namespace

void stageMovies(Project& project, const Workspace& ws) {
  // Set on the first import, this empties the staging and render folders once and then clears
  // itself.
  if (project.Edit_daoru_moban_kaishishiyong_kaiguan) {
    ClearFolder(staging::root(ws));
    ClearFolder(staging::renderPicFolder(ws));
    EnsureFolder(staging::root(ws));
    EnsureFolder(staging::renderPicFolder(ws));
    project.Edit_daoru_moban_kaishishiyong_kaiguan = false;
  }
  bumpCounter(project.Edit_wj_1_jy_leijia);

  // Every photograph of an instance, and every instance of the same template, would unpack
  // the same movie again; each package is unpacked once per run and its movie copied to the
  // other instances that show it.
  std::map<QString, QString> unpacked;  // package → the movie file unpacked from it
  const Table& photos = project.ListView_daoruxiangpian;
  for (int i = 0; i < photos.count(); ++i) {
    // The counter advances for every row, staged or not, so each scratch folder number of a run is
    // new.
    const QString n = bumpCounter(project.Edit_wj_1_jy_leijia);
    // Rows whose pictures were made by earlier imports keep their staged movies.
    if (photos.cell(i, photo_col::thumb_done) != word::jiancai_no) continue;
    const QString package = photos.cell(i, photo_col::template_path);
    const QString t = photos.cell(i, photo_col::template_folder);
    const QString movie = staging::instanceMovie(ws, t);
    EnsureFolder(staging::instanceFolder(ws, t));
    const auto earlier = unpacked.find(package);
    if (earlier == unpacked.end()) {
      EnsureFolder(QFileInfo(staging::movieScratch(ws, n)).path());
      unpack_package(package, staging::movieScratch(ws, n), movie);
      unpacked.emplace(package, movie);
    } else if (earlier->second != movie) {
      // An instance that already holds the unpacked movie needs no copy.
      writeWorkingFile(movie, readWholeFile(earlier->second));
    }
  }
  // The prefix is set only once at least one instance exists.
  if (project.Edit_mobanleijia_sum != 0) project.Edit_str_mulu1 = staging::instancePrefix(ws);
}

void stageClosingMovie(const Workspace& ws) {
  // Emptied on each run so the closing movie is unpacked fresh.
  ClearFolder(staging::closingFolder(ws));
  EnsureFolder(staging::closingFolder(ws));
  EnsureFolder(QFileInfo(staging::closingScratch(ws)).path());
  unpack_package(staging::closingPackage(ws), staging::closingScratch(ws),
                 staging::closingMovie(ws));
}

QImage cropPicture(const DecodedPhoto& photo, const CropGeometry& geometry) {
  const QImage scaled = photo.draw(geometry.scaled, geometry.canvas);
  // Canvas and scaled picture match: no cropping or padding.
  if (geometry.canvas == geometry.scaled) return scaled;
  const QSize kept = geometry.canvas.boundedTo(geometry.scaled);
  if (kept == geometry.canvas) {  // the canvas lies inside the picture: its top-left part
    // Without shared memory the decoded picture would not outlive this call, so the kept part is
    // copied.
    if (!photo.memory()) return scaled.copy(QRect(QPoint(0, 0), kept));
    // A view into the photo's memory, which outlives this picture.
    return QImage(scaled.constBits(), kept.width(), kept.height(), scaled.bytesPerLine(),
                  QImage::Format_RGB32);
  }
  // The canvas exceeds the picture on some side. For a 1000×800 picture on a 1000×900 canvas, 800
  // rows are copied and the bottom 100 rows stay black.
  QImage canvas = pictureIn(photo.memory(), PictureMemory::canvas, geometry.canvas);
  canvas.fill(Qt::black);
  for (int y = 0; y < kept.height(); ++y)
    std::memcpy(canvas.scanLine(y), scaled.constScanLine(y), std::size_t(kept.width()) * 4);
  return canvas;
}

void writeStagedPicture(const QImage& picture, const QString& target, PictureMemory* memory) {
  // The target's suffix is replaced by Project::Edit_kuozhanming_2.
  writeWorkingFile(withEnding(target, Project::Edit_kuozhanming_2),
                   encodeJpeg(picture, kStagedJpegQuality, memory));
}

void replacementCrop(Project& project, const Workspace& ws, int row, const QString& file,
                     bool addRow) {
  Table& photos = project.ListView_daoruxiangpian;
  const QByteArray bytes = readPhotoFile(file);
  const QString name = QFileInfo(file).fileName();
  // The size as seen: a phone portrait is measured upright, like an imported photograph.
  const QSize photo = readJpegHeader(bytes, name).upright();
  // The upright size is used so that a phone portrait is fitted the same way as an imported
  // photograph.
  const CropGeometry geometry = replacementGeometry(photo, slotSize(photos, row));
  const QImage picture = cropPicture(DecodedPhoto(bytes, geometry.scaled, name), geometry);
  const QString instance = photos.cell(row, photo_col::template_folder);
  writeStagedPicture(picture,
                     staging::slotPicture(ws, instance, photos.cell(row, photo_col::picture_name)));
  // Without addRow, only the slot picture of the existing row is rewritten.
  if (!addRow) return;
  QStringList cells{QString::number(photos.count() + 1), file,
                    fileNameWithoutExtension(file),      fileTypeOf(file),
                    QString::number(photo.width()),      QString::number(photo.height())};
  // The new row takes the orientation and template columns of the replaced row, so it fills the
  // same slot.
  cells << photos.row(row).mid(photo_col::orientation);
  photos.append(cells);
}

void makePreviewCopies(const Project& project, const Workspace& ws, int row, QSize previewBox) {
  const Table& photos = project.ListView_daoruxiangpian;
  const QString instance = photos.cell(row, photo_col::template_folder);
  const int slots = photos.number(row, photo_col::template_photo_count);
  // Slot pictures are named picture_1 … picture_n, where n is the template's photo count.
  for (int k = 1; k <= slots; ++k) {
    const QString pictureName = QStringLiteral("picture_%1").arg(k);
    const QByteArray bytes = readPhotoFile(staging::slotPicture(ws, instance, pictureName));
    const QSize stored = readJpegHeader(bytes, pictureName).upright();
    // Each side is scaled by the preview box relative to kCanvasWidth × kCanvasHeight with
    // truncating division, and never drops below 1.
    const QSize size(
        std::max<qint64>(1, qint64(stored.width()) * previewBox.width() / kCanvasWidth),
        std::max<qint64>(1, qint64(stored.height()) * previewBox.height() / kCanvasHeight));
    const QString target = staging::previewSlotPicture(ws, instance, pictureName);
    EnsureFolder(QFileInfo(target).path());
    writeStagedPicture(DecodedPhoto(bytes, size, pictureName).draw(size), target);
  }
}

}  // namespace solvane
