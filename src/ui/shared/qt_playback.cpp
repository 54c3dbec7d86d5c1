/*
 * Wraps a QMediaPlayer and its audio output in a small open/play/pause/stop/seek interface. The
 * wrapper keeps the current path, whether playback reached the end, and the first error text.
 * Errors can come from the media-status signal, from the error signal, or from open finding no
 * file, and only the first one is kept. open resets this state, and play refuses to start while
 * there is no path or an error is stored.
 */
#include "ui/shared/qt_playback.h"

#include <QFileInfo>
#include <QUrl>

namespace solvane::ui {

QtPlayback::QtPlayback(QObject* parent) : QObject(parent) {
  player_.setAudioOutput(&output_);
  connect(&player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
    if (s == QMediaPlayer::EndOfMedia) ended_ = true;
    // The error is kept only if none was recorded yet, so a later message does not overwrite the
    // first cause.
    if (s == QMediaPlayer::InvalidMedia && error_.isEmpty())
      error_ = QStringLiteral("the media layer cannot decode it");
  });
  connect(&player_, &QMediaPlayer::errorOccurred, this,
          [this](QMediaPlayer::Error, const QString& text) {
            if (error_.isEmpty())
              error_ = text.isEmpty() ? QStringLiteral("it cannot be played") : text;
          });
}

void QtPlayback::open(const QString& path) {
  player_.stop();
  path_ = path;
  ended_ = false;
  error_.clear();
  // For a missing file the source is cleared, so the previously opened file does not stay loaded
  // under the new path.
  if (!QFileInfo(path).isFile()) {
    error_ = QStringLiteral("no such file");
    player_.setSource(QUrl());
    return;
  }
  player_.setSource(QUrl::fromLocalFile(path));
}

void QtPlayback::play() {
  if (path_.isEmpty() || !error_.isEmpty()) return;
  // Once playback has ended, play rewinds to 0, so it starts over instead of staying at the end.
  if (ended_) player_.setPosition(0);
  ended_ = false;
  player_.play();
}

void QtPlayback::pause() { player_.pause(); }

void QtPlayback::stop() {
  ended_ = false;
  player_.stop();
  player_.setPosition(0);
}

void QtPlayback::seek(long long ms) { player_.setPosition(ms); }

long long QtPlayback::positionMs() const {
  // While ended_ is set, the position reads as the whole duration, so a 3000 ms file reports 3000
  // after it finishes.
  return ended_ ? player_.duration() : player_.position();
}

bool QtPlayback::playing() const { return player_.playbackState() == QMediaPlayer::PlayingState; }

}  // namespace solvane::ui
