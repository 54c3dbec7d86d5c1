// The karaoke window in step with its song: a generated 60-second MP3 and a KSC file of 30
// two-second lines play in a real "卡拉OK设置" window through Qt Multimedia (GStreamer).
// A 5 ms timer on the user-interface thread looks at how far the shown fill stands behind
// the music's position (target: never more than 40 ms, one album frame) and records how late
// it fires itself (the longest stall, target under 50 ms). Beside them, in the same run, a
// bare thread that only sleeps 5 ms at a time measures how late this machine wakes anything
// up; a stall of the window while that thread was held up as well is the machine's.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "lyrics/lyric_styles.h"
#include "lyrics/playback.h"
#include "model/fonts.h"
#include "model/workspace.h"
#include "ui/lyrics/karaoke_window.h"
#include "ui/shared/session.h"
#include "ui/shared/user_questions.h"

namespace {

using namespace solvane;

class NoQuestions : public ui::UserQuestions {
 public:
  QStringList chooseFiles(QWidget*, const ui::FileQuestion&) override { return {}; }
  std::optional<QString> chooseSaveName(QWidget*, const ui::FileQuestion&) override {
    return std::nullopt;
  }
  void showMessage(QWidget*, const QString& text) override {
    std::printf("message: %s\n", qPrintable(text));
  }
  bool confirm(QWidget*, const QString&, const QString&) override { return true; }
  int showWindow(QDialog&) override { return 0; }
};

// Sleeps 5 ms at a time until told to stop and keeps the latest wake-up it saw.
class BareSleeper {
 public:
  BareSleeper() : thread_([this] { run(); }) {}
  ~BareSleeper() { stop(); }
  void stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  double worstLateMs() const { return worst_; }
  int timesOver50() const { return over50_; }
  // Whether the thread also woke up more than 20 ms late at some moment in [fromMs, toMs]
  // of the monotonic clock: then the machine held everything up, not the window.
  bool heldUpDuring(double fromMs, double toMs) const {
    std::lock_guard lock(mutex_);
    return std::any_of(heldUp_.begin(), heldUp_.end(),
                       [&](const auto& h) { return h.first < toMs && h.second > fromMs; });
  }

 private:
  void run() {
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    while (!stop_) {
      next.tv_nsec += 5'000'000;
      if (next.tv_nsec >= 1'000'000'000) {
        next.tv_nsec -= 1'000'000'000;
        ++next.tv_sec;
      }
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      const double late = double(now.tv_sec - next.tv_sec) * 1e3 +
                          double(now.tv_nsec - next.tv_nsec) / 1e6;
      worst_ = std::max(worst_.load(), late);
      if (late > 50) ++over50_;
      if (late > 20) {
        const double due = double(next.tv_sec) * 1e3 + double(next.tv_nsec) / 1e6;
        std::lock_guard lock(mutex_);
        heldUp_.emplace_back(due, due + late);
      }
      if (late > 5) next = now;  // start afresh after a long sleep, as a timer does
    }
  }

  std::atomic<bool> stop_ = false;
  std::atomic<double> worst_ = 0;
  std::atomic<int> over50_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::pair<double, double>> heldUp_;  // monotonic ms, due and woken
  std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  loadFontAliases();
  qputenv("QT_MEDIA_BACKEND", "gstreamer");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString mp3 = dir.filePath("song.mp3");
  if (QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                                   "sine=frequency=440:duration=60", "-c:a", "libmp3lame",
                                   "-b:a", "128k", mp3}) != 0) {
    std::fprintf(stderr, "bench_desktop_karaoke: ffmpeg could not make the song\n");
    return 1;
  }
  QFile ksc(dir.filePath("song.ksc"));
  if (!ksc.open(QIODevice::WriteOnly)) return 1;
  for (int i = 0; i < 29; ++i) {
    const int s = 1 + 2 * i;
    ksc.write(QStringLiteral("karaoke.add('00:%1.000', '00:%2.600', '第%3行歌词', '400,400,400,400');\n")
                  .arg(s, 2, 10, QLatin1Char('0'))
                  .arg(s + 1, 2, 10, QLatin1Char('0'))
                  .arg(i + 1)
                  .toUtf8());
  }
  ksc.close();

  NoQuestions questions;
  ui::Session session(Workspace(dir.filePath("work"), dir.filePath("lib")), questions);
  session.project.ListView_daoru_yinyue.append({"1", "song", ".mp3", mp3});
  appendKaraokeRow(session.project.suiListView_ksc, ksc.fileName());
  ui::KaraokeWindow window(session);
  window.show();
  BareSleeper machine;
  int stallsOver50 = 0;
  std::vector<std::pair<double, double>> stalls;  // monotonic ms, over 50 ms
  window.chooseLyric(0);
  window.musicList()->setCurrentRow(0);
  window.playCommand();

  double worstBehind = 0, worstStall = 0;
  long long samples = 0;
  QElapsedTimer clock;
  clock.start();
  qint64 last = clock.elapsed();
  QTimer meter;
  meter.setInterval(5);
  QObject::connect(&meter, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    const double late = double(now - last - 5);
    if (late > 50) {
      std::printf("  stall of %.0f ms at %.2f s\n", late, now / 1000.0);
      ++stallsOver50;
      const double end = double(clock.msecsSinceReference());
      stalls.emplace_back(end - late - 5, end);
    }
    worstStall = std::max(worstStall, late);
    last = now;
    if (!window.clockRunning()) return;
    const long long at = window.playback().positionMs();
    const long long behind = at - window.preview().appliedMs();
    if (behind > 40) std::printf("  fill %lld ms behind at music %.2f s\n", behind, at / 1000.0);
    worstBehind = std::max(worstBehind, double(behind));
    ++samples;
  });
  meter.start();
  QTimer done;
  QObject::connect(&done, &QTimer::timeout, [&] {
    if (!window.clockRunning() || clock.elapsed() > 90'000) app.quit();
  });
  done.start(100);
  app.exec();
  machine.stop();
  double ownWorst = 0;
  int own = 0;
  for (const auto& [from, to] : stalls)
    if (!machine.heldUpDuring(from, to)) {
      ++own;
      ownWorst = std::max(ownWorst, to - from - 5);
    }
  std::printf("Karaoke window, 60-second song, %.1f s: shown fill behind the music at most %.0f "
              "ms over %lld looks (target 40); UI stall longest %.0f ms, %d over 50 ms (target 50), of "
              "them %d while the machine held nothing else up (longest %.0f ms); the machine: a "
              "bare thread sleeping 5 ms woke up at worst %.0f ms late, %d times over 50 ms\n",
              clock.elapsed() / 1000.0, worstBehind, samples,
              worstStall, stallsOver50, own, ownWorst, machine.worstLateMs(),
              machine.timesOver50());
  return 0;
}
