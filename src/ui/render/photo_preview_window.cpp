/*
 * A dialog that shows one photo row's description lines beside a fixed black picture area. When it
 * is first shown it builds that row's preview movies inside a modal progress window, then plays
 * their frames into the picture label. A 4 ms precise timer drives tick, which asks pacer_ whether
 * a frame is due, takes it from a PreviewFrames built over movies_, and records it in shown_. play
 * always starts from a fresh PreviewFrames, while stop and endPlayback drop it. The back button,
 * Escape (through reject) and the close box all set left_, stop playback and clear the workspace
 * preview.
 */
#include "ui/render/photo_preview_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "photos/photo_editing.h"
#include "ui/shared/progress_window.h"
#include "ui/shared/session.h"
#include "ui/shared/user_questions.h"

namespace solvane::ui {

// The description labels are kept in fields_ so that information() can read their text back later,
// in the same order.
PhotoPreviewWindow::PhotoPreviewWindow(Session& session, int row, QWidget* parent)
    : QDialog(parent), session_(session), row_(row) {
  setWindowTitle(QStringLiteral("相片使用效果预览"));
  picture_ = new QLabel(this);
  // A fixed size stops the layout from growing or shrinking with each frame's pixmap.
  picture_->setFixedSize(kPreviewSize);
  picture_->setStyleSheet(QStringLiteral("background: black;"));

  auto* info = new QVBoxLayout;
  info->setSpacing(8);
  for (const QString& line : photoDescription(session.project, row)) {
    auto* label = new QLabel(line, this);
    fields_ << label;
    info->addWidget(label);
  }
  info->addStretch();
  play_ = new QPushButton(QStringLiteral("播放"), this);
  stop_ = new QPushButton(QStringLiteral("停止"), this);
  back_ = new QPushButton(QStringLiteral("返回"), this);
  connect(play_, &QPushButton::clicked, this, &PhotoPreviewWindow::play);
  connect(stop_, &QPushButton::clicked, this, &PhotoPreviewWindow::stop);
  connect(back_, &QPushButton::clicked, this, &PhotoPreviewWindow::leave);
  for (QPushButton* b : {play_, stop_, back_}) info->addWidget(b);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(14);
  layout->addWidget(picture_);
  layout->addLayout(info);

  // The timer polls much more often than frames fall due, and pacer_ decides when a frame actually
  // goes up, so the 4 ms interval only limits how late a frame can be.
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(4);
  connect(&timer_, &QTimer::timeout, this, &PhotoPreviewWindow::tick);
  // clock_ starts once here, so every time given to pacer_ and stored in shown_ counts
  // milliseconds from construction.
  clock_.start();
}

// Stopping the timer and freeing frames_ here keeps tick from running against a window that is
// being torn down.
PhotoPreviewWindow::~PhotoPreviewWindow() { endPlayback(); }

QStringList PhotoPreviewWindow::information() const {
  QStringList out;
  for (const QLabel* l : fields_) out << l->text();
  return out;
}

void PhotoPreviewWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // showEvent fires on every show, and prepared_ limits preparation to the first one.
  if (!prepared_) {
    prepared_ = true;
    // A zero-delay single shot runs prepare after showEvent returns, so the dialog finishes
    // showing before the modal progress window opens over it.
    QTimer::singleShot(0, this, &PhotoPreviewWindow::prepare);
  }
}

// The preview copies are made in the progress window, then the movies play.
void PhotoPreviewWindow::prepare() {
  ProgressWindow progress(session_, QStringLiteral("添加相片"), this);
  progress.setWork(
      [this](const JobControl& job) {
        // movies_ is set only if preparePreview returns. On failure it stays empty, and the check
        // below then skips playback.
        movies_ = preparePreview(session_.project, session_.workspace, row_, job);
      },
      2);
  progress.exec();
  if (progress.outcome() == ProgressWindow::Outcome::Failed)
    session_.questions.showMessage(this, progress.failure());
  // Playback starts only when preparation produced movies and the window has not been left in the
  // meantime.
  if (movies_ && !left_) play();
}

void PhotoPreviewWindow::play() {
  // Calling stop first lets a second press restart from the first frame instead of running two
  // playbacks at once.
  stop();
  if (!movies_) return;
  // shown_ is emptied so that it records only the frames of this run.
  shown_.clear();
  picture_->clear();
  picture_->show();
  // Each run gets a new PreviewFrames over the same movies, and the pacer is restarted at the
  // current clock time.
  frames_ = std::make_unique<PreviewFrames>(*movies_);
  pacer_.start(clock_.elapsed());
  timer_.start();
}

void PhotoPreviewWindow::stop() {
  endPlayback();
  picture_->clear();  // the player's picture goes away until the next "播放"
}

void PhotoPreviewWindow::endPlayback() {
  timer_.stop();
  frames_.reset();
}

// Each tick shows at most one frame. When no frame is due or none is ready yet, it keeps polling
// until frames_ reports done.
void PhotoPreviewWindow::tick() {
  if (!frames_) return;
  const qint64 now = clock_.elapsed();
  if (pacer_.due(now)) {
    if (auto frame = frames_->take()) {
      picture_->setPixmap(QPixmap::fromImage(frame->picture));
      shown_.push_back({frame->movie, frame->number, now});
      pacer_.shown(now);
      return;
    }
  }
  if (!frames_->done()) return;
  // The failure text is read before endPlayback, because endPlayback destroys frames_.
  const QString failure = frames_->failure();
  endPlayback();  // the last picture stays shown
  if (!failure.isEmpty()) session_.questions.showMessage(this, failure);
}

// left_ is set first, so a later closeEvent does not stop and clear a second time, and a running
// prepare does not start playback.
void PhotoPreviewWindow::leave() {
  left_ = true;
  stop();
  clearPreview(session_.workspace);
  accept();
}

// Escape goes through reject, so routing it to leave clears the preview just as the back button
// does.
void PhotoPreviewWindow::reject() { leave(); }

void PhotoPreviewWindow::closeEvent(QCloseEvent* event) {
  // The guard skips the cleanup when leave already did it.
  if (!left_) {
    left_ = true;
    stop();
    clearPreview(session_.workspace);
  }
  QDialog::closeEvent(event);
}

}  // namespace solvane::ui
