/*
 * Prepares and plays the preview of one photo. preview_path names the files under the workspace's
 * preview folder. preparePreview clears that folder, copies the staged closing and instance movies
 * into it and makes the photo's preview copies. PreviewFrames then renders the two movies on two
 * worker threads into bounded queues. The instance worker writes the opening picture and only then
 * lets the closing worker start. take hands out instance frames until their queue is drained, then
 * closing frames. The first worker error is kept and stops both workers.
 */
#include "render/photo_preview.h"

#include <QFile>
#include <QFileInfo>

#include "model/columns.h"
#include "model/error.h"
#include "model/file_io.h"
#include "model/project.h"
#include "model/working_file.h"
#include "model/workspace.h"
#include "photos/jpeg_encoder.h"
#include "photos/staging.h"
#include "photos/staging_paths.h"
#include "templates/template_player.h"

namespace solvane {

namespace preview_path {

QString root(const Workspace& ws) {
  return ws.WorkPath(QStringLiteral("smxcwjj\\wj_yl_xg_1\\wj_yl_xg_1\\wj_yl_xg_1\\"));
}

QString openingPicture(const Workspace& ws) {
  return root(ws) + QStringLiteral("pic/picture_0") + Project::Edit_kuozhanming_2;
}

QString instanceMovie(const Workspace& ws, const QString& instance) {
  // The instance movie's folder and file name both carry the template folder name `instance`.
  return root(ws) + QStringLiteral("tp_wjj/wj_yl_xg") + instance + QStringLiteral("/wj_yl_xg_") +
         instance + Project::Edit_kuozhanming_1;
}

QString closingMovie(const Workspace& ws) {
  return root(ws) + QStringLiteral("tp_wjj/wj_yl_xg_zuihou/wj_yl_xg_zuihou") +
         Project::Edit_kuozhanming_1;
}

}  // namespace preview_path

namespace {

void copyInto(const QString& from, const QString& to) {
  // A missing staged movie is reported before anything is written at the target.
  if (!QFileInfo(from).isFile())
    throw Error(QStringLiteral("%1: the staged movie is missing").arg(from));
  EnsureFolder(QFileInfo(to).path());
  writeWorkingFile(to, readWholeFile(from));
}

void writeBlackOpening(const QString& path) {
  // A black 1920 × 1080 JPEG is written first; renderInstance overwrites it with the instance's
  // last frame.
  QImage black(1920, 1080, QImage::Format_RGB32);
  black.fill(Qt::black);
  EnsureFolder(QFileInfo(path).path());
  writeWorkingFile(path, encodeJpeg(black));
}

// Loads a movie by the player protocol; a movie that cannot be played is named.
void startMovie(TemplatePlayer& player, const QString& path) {
  bool ready = false;
  // The handler only records whether the player sent its ready command while the movie loads.
  player.setFSCommandHandler([&](const QString& command, const QString&) {
    if (command == QLatin1String(TemplatePlayer::kReadyCommand)) ready = true;
  });
  try {
    player.setMovie(path);
  } catch (const Error& e) {
    throw Error(
        QStringLiteral("%1: not a template movie of this program (%2)").arg(path, e.message()));
  }
  player.SetVariable(QString::fromLatin1(TemplatePlayer::kFadeVariable), QStringLiteral("0"));
  // Both the identity check and the ready command are required.
  if (!player.identityOk() || !ready)
    throw Error(QStringLiteral("%1: not a template movie of this program").arg(path));
  // Seeking to the end and back to 0, then stopping, leaves the player stopped on its first frame.
  player.setFrameNum(player.TotalFrames());
  player.setFrameNum(0);
  player.Stop();
}

}  // namespace

PreviewMovies preparePreview(const Project& project, const Workspace& ws, int row,
                             const JobControl& job) {
  const Table& photos = project.ListView_daoruxiangpian;
  // The message counts rows from 1.
  if (row < 0 || row >= photos.count())
    throw Error(QStringLiteral("photo row %1 does not exist").arg(row + 1));
  const QString t = photos.cell(row, photo_col::template_folder);
  // Cleared before the folders are made, so nothing of an earlier preview stays.
  clearPreview(ws);
  EnsureFolder(preview_path::root(ws) + QStringLiteral("pic/"));
  EnsureFolder(preview_path::root(ws) + QStringLiteral("tp_wjj/"));
  PreviewMovies movies{preview_path::instanceMovie(ws, t), preview_path::closingMovie(ws),
                       preview_path::openingPicture(ws)};
  copyInto(staging::closingMovie(ws), movies.closing);
  copyInto(staging::instanceMovie(ws, t), movies.instance);
  // Progress is reported after the copies. A stop requested then skips the preview copies.
  job.report(1, 2);
  job.checkStop();
  makePreviewCopies(project, ws, row, kPreviewSize);
  job.report(2, 2);
  return movies;
}

void clearPreview(const Workspace& ws) {
  ClearFolder(ws.WorkPath(QStringLiteral("smxcwjj\\wj_yl_xg_1\\")));
}

// The frames rendered ahead; the worker waits while it is full.
class PreviewFrames::Queue {
 public:
  // A second ahead: a worker that the machine stalls for a moment leaves no gap.
  static constexpr std::size_t kAhead = 25;

  // False once the run is stopped.
  bool push(Frame frame) {
    std::unique_lock lock(mutex_);
    // Waits until the queue holds fewer than kAhead frames or the run is cancelled.
    room_.wait(lock, [&] { return items_.size() < kAhead || cancelled_; });
    if (cancelled_) return false;
    items_.push_back(std::move(frame));
    return true;
  }
  std::optional<Frame> tryPop() {
    std::lock_guard lock(mutex_);
    // After cancel nothing more is handed out, even if frames were queued.
    if (items_.empty() || cancelled_) return std::nullopt;
    Frame f = std::move(items_.front());
    items_.pop_front();
    // Wakes a worker waiting in push for room.
    room_.notify_one();
    return f;
  }
  void close() {
    std::lock_guard lock(mutex_);
    // close only marks the end; drained() turns true once the remaining frames have been taken.
    closed_ = true;
  }
  void cancel() {
    std::lock_guard lock(mutex_);
    // Cancel also closes, so drained() is true at once. It drops the queued frames and wakes a
    // waiting push, which then returns false.
    cancelled_ = closed_ = true;
    items_.clear();
    room_.notify_all();
  }
  bool drained() const {
    std::lock_guard lock(mutex_);
    return cancelled_ || (closed_ && items_.empty());
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable room_;
  std::deque<Frame> items_;
  bool closed_ = false;
  bool cancelled_ = false;
};

PreviewFrames::PreviewFrames(PreviewMovies movies, QSize size)
    : movies_(std::move(movies)),
      size_(size),
      instanceFrames_(std::make_unique<Queue>()),
      closingFrames_(std::make_unique<Queue>()) {
  // The queues are created in the initializer list, so both exist before the workers start.
  instanceWorker_ = std::jthread([this] { renderInstance(); });
  closingWorker_ = std::jthread([this] { renderClosing(); });
}

PreviewFrames::~PreviewFrames() {
  // stop cancels both queues and wakes the closing worker's wait, so each thread can end.
  // Assigning empty jthreads then joins them before the members they use are destroyed.
  stop();
  instanceWorker_ = {};
  closingWorker_ = {};
}

void PreviewFrames::fail(const QString& message) {
  {
    std::lock_guard lock(mutex_);
    // Only the first failure's message is kept.
    if (failure_.isEmpty()) failure_ = message;
    // This wakes the closing worker waiting for the opening; stop then sets stopped_ and wakes it
    // again.
    openingReady_.notify_all();
  }
  stop();
}

void PreviewFrames::stop() {
  stopped_ = true;
  instanceFrames_->cancel();
  closingFrames_->cancel();
  // The notify is sent under the lock, so a waiter between its check and its wait cannot miss it.
  std::lock_guard lock(mutex_);
  openingReady_.notify_all();
}

void PreviewFrames::renderInstance() {
  try {
    writeBlackOpening(movies_.opening);
    TemplatePlayer player;
    player.setKeptLoads(0);
    player.setSize(size_);
    startMovie(player, movies_.instance);
    // The closing movie opens on the instance's last picture; it is rendered first so that
    // the closing movie loads while the instance plays.
    const int total = player.TotalFrames();
    player.setFrameNum(total - 1);
    const QImage last = player.grab();
    // The last frame is stretched to 1920 × 1080 whatever the render size, ignoring the aspect
    // ratio.
    writeWorkingFile(movies_.opening, encodeJpeg(last.scaled(1920, 1080, Qt::IgnoreAspectRatio,
                                                             Qt::SmoothTransformation)));
    {
      std::lock_guard lock(mutex_);
      // Set under the lock the closing worker waits on; the closing player starts only after this.
      openingWritten_ = true;
      openingReady_.notify_all();
    }
    for (int n = 0; n < total && !stopped_; ++n) {
      player.setFrameNum(n);
      // Frames are tagged 0 for the instance and 1 for the closing movie. A false push means the
      // run was cancelled, so the worker leaves without closing the queue.
      if (!instanceFrames_->push({0, n, player.grab()})) return;
    }
    instanceFrames_->close();
  } catch (const std::exception& e) {
    fail(QString::fromUtf8(e.what()));
  }
}

void PreviewFrames::renderClosing() {
  try {
    {
      std::unique_lock lock(mutex_);
      // Waits for the opening picture, or for a stop that ends the worker without loading the
      // closing movie.
      openingReady_.wait(lock, [&] { return openingWritten_ || stopped_; });
      if (stopped_) return;
    }
    TemplatePlayer player;
    player.setKeptLoads(0);
    player.setSize(size_);
    startMovie(player, movies_.closing);
    // Frame 0 is skipped; by the comment above, the closing movie opens on the instance's last
    // picture, which the instance queue already delivered.
    for (int n = 1; n < player.TotalFrames() && !stopped_; ++n) {
      player.setFrameNum(n);
      if (!closingFrames_->push({1, n, player.grab()})) return;
    }
    closingFrames_->close();
  } catch (const std::exception& e) {
    fail(QString::fromUtf8(e.what()));
  }
}

std::optional<PreviewFrames::Frame> PreviewFrames::take() {
  if (stopped_) return std::nullopt;
  // While the instance queue is not drained, only it is asked, even when it is empty for the
  // moment, so closing frames never come early.
  if (!instanceFrames_->drained()) return instanceFrames_->tryPop();
  return closingFrames_->tryPop();
}

bool PreviewFrames::done() const {
  // A stop counts as done, even with frames still queued.
  return stopped_ || (instanceFrames_->drained() && closingFrames_->drained());
}

QString PreviewFrames::failure() const {
  std::lock_guard lock(mutex_);
  // Read under the lock, because the worker threads write it.
  return failure_;
}

}  // namespace solvane
