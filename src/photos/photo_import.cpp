/*
 * Checks the chosen files in parallel, then imports the readable ones as one batch. The batch
 * fills the staging table, assigns templates, stages the movies, and makes thumbnails and crops in
 * parallel before the new rows are marked done. Each attempt starts from a fresh ProjectSnapshot.
 * A photograph that fails while its pictures are made is dropped and the batch runs again from the
 * restored state; a stop or any other error restores the snapshot and rethrows. Workers read only
 * the PhotoWork planned beforehand, each uses its own PictureMemory, and they report through the
 * mutex-guarded Progress.
 */
#include "photos/photo_import.h"

#include <atomic>
#include <mutex>
#include <vector>

#include <QFile>
#include <QFileInfo>

#include "model/columns.h"
#include "model/error.h"
#include "model/project.h"
#include "model/sentinels.h"
#include "model/thumbnail_file.h"
#include "model/workspace.h"
#include "photos/crop_geometry.h"
#include "photos/parallel_for.h"
#include "photos/photo_renderer.h"
#include "photos/photo_rows.h"
#include "photos/photo_snapshot.h"
#include "photos/picture_memory.h"
#include "photos/staging.h"
#include "photos/staging_paths.h"
#include "photos/thumbnails.h"

namespace solvane {
namespace {

struct CheckedFile {
  QString path;
  QSize stored;
  QSize upright;
  QString problem;  // why the file cannot be imported; empty when it can
};

// Turns any failure of the header check into problem text instead of letting it escape the
// parallel loop; Error supplies its own message, while other standard exceptions are prefixed with
// the file name.
CheckedFile checkFile(const QString& path) {
  CheckedFile f{path, {}, {}, {}};
  try {
    const JpegHeader header = checkPhotoFile(path);
    f.stored = header.stored;
    f.upright = header.upright();
  } catch (const Error& e) {
    f.problem = e.message();
  } catch (const std::exception& e) {
    f.problem =
        QFileInfo(path).fileName() + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
  }
  return f;
}

// A photograph that passed the check but failed while it was prepared; the batch is undone
// and run again without it.
struct PhotoFailure {
  int batchIndex;
  QString message;
};

// What the import may change, so that a stopped or failed import can put it back.
class ProjectSnapshot {
 public:
  explicit ProjectSnapshot(const Project& p) : tables_(p) {}

  // Removes the thumbnails and instance folders made since the snapshot, then puts the
  // tables and fields back.
  void restore(Project& p, const Workspace& ws) const {
    // Thumbnail file n shows row n − 1, so files above the saved row count belong to rows added
    // since. With 3 rows saved and 5 now, files 4 and 5 are removed. This runs before the tables
    // are put back, because afterwards the count would be the old one again.
    for (int n = tables_.photoCount() + 1; n <= p.ListView_daoruxiangpian.count(); ++n)
      QFile::remove(staging::thumbnailFile(ws, n));
    // Instance folders are numbered 1 … Edit_mobanleijia_sum, so those above the saved counter
    // were made by this run.
    for (int t = tables_.instanceCount() + 1; t <= p.Edit_mobanleijia_sum; ++t)
      ClearFolder(staging::instanceFolder(ws, QString::number(t)));
    tables_.restore(p);
  }

 private:
  PhotoTablesSnapshot tables_;
};

// Steps done of the import's 4 × n; workers report from their own threads.
class Progress {
 public:
  // The total is 4 × n for n photographs: the template callback and the movie step share part of
  // it, and two steps per photograph come from makePictures.
  Progress(const JobControl& job, long long total) : job_(job), total_(total) {}
  void step() {
    std::lock_guard lock(mutex_);
    // Reporting inside the lock keeps the reported counts in increasing order across threads.
    job_.report(++done_, total_);
  }
  void finish() {
    std::lock_guard lock(mutex_);
    // Ends the bar full whatever number of steps the template callback actually made.
    done_ = total_;
    job_.report(done_, total_);
  }

 private:
  const JobControl& job_;
  const long long total_;
  long long done_ = 0;
  std::mutex mutex_;
};

// The pictures one new photo row needs, worked out before the parallel part so that the
// workers never touch the project.
struct PhotoWork {
  QString path;
  QSize thumbnail;
  CropGeometry crop;
  QString thumbnailFile;
  QString slotFile;
};

// Only rows from firstRow on, the ones added by this batch, are planned. Row i gets thumbnail file
// i + 1, and its crop goes to the slot picture of its instance.
std::vector<PhotoWork> planPictures(const Project& p, const Workspace& ws, int firstRow,
                                    const CropSettings& settings) {
  const Table& photos = p.ListView_daoruxiangpian;
  std::vector<PhotoWork> work;
  for (int i = firstRow; i < photos.count(); ++i) {
    const QSize seen(photos.number(i, photo_col::width), photos.number(i, photo_col::height));
    const QSize slot(photos.number(i, photo_col::need_width),
                     photos.number(i, photo_col::need_height));
    work.push_back({photos.cell(i, photo_col::path), requestInBox(seen, thumbnailBox(p)),
                    cropGeometry(seen, slot, settings), staging::thumbnailFile(ws, i + 1),
                    staging::slotPicture(ws, photos.cell(i, photo_col::template_folder),
                                         photos.cell(i, photo_col::picture_name))});
  }
  return work;
}

// One decode serves the thumbnail and the crop: it covers the larger of the two.
void makePictures(const PhotoWork& w, PictureMemory& memory, Progress& progress) {
  const QString name = QFileInfo(w.path).fileName();
  // expandedTo takes the larger value on each side, so a thumbnail request of 160×120 and a crop
  // scaled to 1920×1440 decode once at 1920×1440.
  const DecodedPhoto photo(readPhotoFile(w.path, &memory), w.thumbnail.expandedTo(w.crop.scaled),
                           name, &memory);
  saveThumbnail(borderedThumbnail(photo.draw(w.thumbnail)), w.thumbnailFile);
  progress.step();
  writeStagedPicture(cropPicture(photo, w.crop), w.slotFile, &memory);
  progress.step();
}

void runBatch(Project& p, const Workspace& ws, const std::vector<CheckedFile>& batch,
              const PhotoImportOptions& options, const JobControl& job) {
  Table& staged = p.ListView_daoruxiangpianchuli;
  // Rebuilt on every attempt from the current batch, numbered from 1.
  staged.clear();
  for (std::size_t i = 0; i < batch.size(); ++i)
    staged.append(stagingRow(static_cast<int>(i) + 1, batch[i].path,
                             classifyPhoto(batch[i].stored, batch[i].upright)));
  Progress progress(job, 4 * static_cast<long long>(batch.size()));
  job.report(0, 4 * static_cast<long long>(batch.size()));

  // An empty photo table sets the switch so that stageMovies clears the staging folders before
  // this first batch.
  if (p.ListView_daoruxiangpian.empty()) p.Edit_daoru_moban_kaishishiyong_kaiguan = true;
  // Recorded before assignTemplates appends the new rows, so that planPictures sees exactly those
  // rows.
  const int firstRow = p.ListView_daoruxiangpian.count();
  assignTemplates(p, options.draw, [&] { progress.step(); });
  job.checkStop();
  stageMovies(p, ws);
  stageClosingMovie(ws);
  progress.step();
  job.checkStop();

  const std::vector<PhotoWork> work = planPictures(p, ws, firstRow, p.crop_settings);
  EnsureFolder(staging::thumbnailFolder(ws));
  std::vector<QString> failures(work.size());
  std::atomic<bool> failed{false};
  // One buffer set per worker, indexed by the worker number that parallelFor passes, so a worker
  // reuses its buffers from photograph to photograph without sharing them.
  std::vector<PictureMemory> memory(static_cast<std::size_t>(parallelWorkers(options.threads)));
  parallelFor(static_cast<int>(work.size()), options.threads, [&](int i, int worker) {
    // After the first failure or a stop, the remaining photographs are skipped rather than
    // prepared.
    if (failed || job.stopRequested()) return;
    try {
      makePictures(work[i], memory[static_cast<std::size_t>(worker)], progress);
    } catch (const std::exception& e) {
      // Each message is kept at its own index, so the lowest failing index is the one thrown
      // below. Other failures of the same attempt are simply tried again in the next attempt.
      failures[i] = QString::fromUtf8(e.what());
      failed = true;
    }
  });
  // A stop takes precedence over a picture failure.
  job.checkStop();
  for (std::size_t i = 0; i < failures.size(); ++i)
    if (!failures[i].isEmpty()) throw PhotoFailure{static_cast<int>(i), failures[i]};

  Table& photos = p.ListView_daoruxiangpian;
  for (int i = firstRow; i < photos.count(); ++i) {
    // Rows are marked done only after every picture of the batch exists.
    photos.setCell(i, photo_col::thumb_done, word::jiancai_yes);
    photos.setCell(i, photo_col::crop_done, word::jiancai_yes);
  }
  rebuildPhotoDisplayList(p);
  photos.renumber();
  progress.finish();
}

// With 5 files chosen and 2 left out, the head reads "2 of the 5 chosen files could not be added;
// the others were:", followed by one reason per line.
QString leftOutMessage(int leftOut, int chosen, const QStringList& reasons) {
  const QString head =
      leftOut == chosen
          ? QStringLiteral("None of the %1 chosen files could be added:").arg(chosen)
          : QStringLiteral("%1 of the %2 chosen files could not be added; the others were:")
                .arg(leftOut)
                .arg(chosen);
  return head + QLatin1Char('\n') + reasons.join(QLatin1Char('\n'));
}

}  // namespace

PhotoImportResult importPhotos(Project& project, const Workspace& ws, const QStringList& files,
                               const PhotoImportOptions& options, const JobControl& job) {
  PhotoImportResult result;
  // No files: nothing is touched and the result is zero and empty.
  if (files.isEmpty()) return result;

  std::vector<CheckedFile> checked(files.size());
  parallelFor(static_cast<int>(files.size()), options.threads, [&](int i, int) {
    // Files skipped because of a stop keep an empty problem, but checkStop then throws before the
    // project has been changed.
    if (!job.stopRequested()) checked[i] = checkFile(files[i]);
  });
  job.checkStop();

  std::vector<int> accepted;  // indexes into `files` of the photographs of the batch
  for (int i = 0; i < static_cast<int>(checked.size()); ++i)
    if (checked[i].problem.isEmpty()) accepted.push_back(i);

  // Each failed attempt removes one photograph, so the loop ends with a successful batch or with
  // none left.
  while (!accepted.empty()) {
    std::vector<CheckedFile> batch;
    for (int i : accepted) batch.push_back(checked[i]);
    const ProjectSnapshot before(project);
    try {
      runBatch(project, ws, batch, options, job);
      break;
    } catch (const PhotoFailure& f) {
      before.restore(project, ws);
      // The batch mirrors `accepted`, so the batch index maps back to the chosen file. With
      // accepted {0, 2, 5} and a failure at batch index 1, file 2 gets the message and accepted
      // becomes {0, 5}.
      checked[accepted[f.batchIndex]].problem = f.message;
      accepted.erase(accepted.begin() + f.batchIndex);
    } catch (...) {
      // A stop and any other error leave the project as the snapshot saved it before rethrowing.
      before.restore(project, ws);
      throw;
    }
  }

  // When every photograph failed, accepted is empty and nothing was imported.
  result.imported = static_cast<int>(accepted.size());
  QStringList reasons;
  // `checked` follows `files`, so the left-out paths and reasons come in the order chosen.
  for (const CheckedFile& f : checked) {
    if (f.problem.isEmpty()) continue;
    result.leftOut << f.path;
    reasons << f.problem;
  }
  if (!reasons.isEmpty())
    result.message =
        leftOutMessage(static_cast<int>(reasons.size()), static_cast<int>(files.size()), reasons);
  return result;
}

}  // namespace solvane
