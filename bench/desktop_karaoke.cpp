// The karaoke window in step with its song: a generated 60-second MP3 and a KSC file of 30
// two-second lines play in a real "卡拉OK设置" window through Qt Multimedia (GStreamer).
// A 5 ms timer on the user-interface thread looks at how far the shown fill stands behind
// the music's position (target: never more than 40 ms, one album frame) and records how late
// it fires itself (the longest stall, target under 50 ms).
//
// A virtual machine's host may stop a virtual processor for 50 to 150 ms at a time, whatever
// runs on it. So the run also shows whose a stall is: every event the thread handles is timed
// (a stall whose events were all short is the thread waiting to be woken), and a probe thread
// with the window's own rhythm (woken every 5 ms to fill an 800 x 450 picture, as the panel
// does) shows how long this machine stalls a thread that does nothing else.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPainter>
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

// Times every event the user-interface thread handles, outermost deliveries only: the
// window's own work, one event at a time.
class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    if (inEvent_) return QApplication::notify(receiver, event);
    inEvent_ = true;
    QElapsedTimer timer;
    timer.start();
    const bool handled = QApplication::notify(receiver, event);
    const double ms = timer.nsecsElapsed() / 1e6;
    inEvent_ = false;
    durations_.push_back(ms);
    longestSinceLook_ = std::max(longestSinceLook_, ms);
    return handled;
  }

  // The longest event since the last call.
  double takeLongestSinceLook() { return std::exchange(longestSinceLook_, 0.0); }
  std::vector<double> durations() const { return durations_; }

 private:
  bool inEvent_ = false;
  double longestSinceLook_ = 0;
  std::vector<double> durations_;
};

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// A thread with the karaoke panel's rhythm and nothing else: woken every 5 ms, it fills an
// 800 x 450 picture. Its stalls (woken late, or a fill taking longer than usual) are the
// machine's alone.
class RhythmProbe {
 public:
  RhythmProbe() : thread_([this] { run(); }) {}
  ~RhythmProbe() { stop(); }
  void stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  double worstStallMs() const { return worstStall_; }
  int stallsOver50() const { return over50_; }
  std::vector<double> fills() const { return fills_; }

 private:
  static double ms(const timespec& a, const timespec& b) {
    return double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_nsec - a.tv_nsec) / 1e6;
  }

  void run() {
    QImage panel(800, 450, QImage::Format_RGB32);
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    while (!stop_) {
      next.tv_nsec += 5'000'000;
      if (next.tv_nsec >= 1'000'000'000) {
        next.tv_nsec -= 1'000'000'000;
        ++next.tv_sec;
      }
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
      timespec woken{}, filled{};
      clock_gettime(CLOCK_MONOTONIC, &woken);
      QPainter(&panel).fillRect(panel.rect(), Qt::black);
      clock_gettime(CLOCK_MONOTONIC, &filled);
      const double stall = ms(next, filled);  // from when it was due until its work was done
      fills_.push_back(ms(woken, filled));
      worstStall_ = std::max(worstStall_.load(), stall);
      if (stall > 50) ++over50_;
      if (stall > 5) next = filled;  // start afresh after a long stall, as a timer does
    }
  }

  std::atomic<bool> stop_ = false;
  std::atomic<double> worstStall_ = 0;
  std::atomic<int> over50_ = 0;
  std::vector<double> fills_;  // read after stop()
  std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  loadFontAliases();
  qputenv("QT_MEDIA_BACKEND", "gstreamer");
  TimedApplication app(argc, argv);
  QTemporaryDir dir;
  const QString mp3 = dir.filePath("song.mp3");
  if (QProcess::execute("ffmpeg",
                        {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=60",
                         "-c:a", "libmp3lame", "-b:a", "128k", mp3}) != 0) {
    std::fprintf(stderr, "bench_desktop_karaoke: ffmpeg could not make the song\n");
    return 1;
  }
  QFile ksc(dir.filePath("song.ksc"));
  if (!ksc.open(QIODevice::WriteOnly)) return 1;
  for (int i = 0; i < 29; ++i) {
    const int s = 1 + 2 * i;
    ksc.write(
        QStringLiteral("karaoke.add('00:%1.000', '00:%2.600', '第%3行歌词', '400,400,400,400');\n")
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
  window.chooseLyric(0);
  window.musicList()->setCurrentRow(0);
  window.playCommand();

  RhythmProbe probe;
  double worstBehind = 0, worstStall = 0, worstBehindUnheld = 0;
  int stallsOver50 = 0, stallsWaiting = 0;
  long long samples = 0;
  QElapsedTimer clock;
  clock.start();
  qint64 last = clock.elapsed();
  qint64 lastWait = -1'000'000;  // when the thread last waited 20 ms or more to be woken
  app.takeLongestSinceLook();
  QTimer meter;
  meter.setInterval(5);
  QObject::connect(&meter, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    const double late = double(now - last - 5);
    // Events are handled one after another, so what a stall holds beyond its longest event
    // (and the sub-millisecond rest) is the thread waiting to be woken.
    const double longestEvent = app.takeLongestSinceLook();
    const bool waiting = late - longestEvent >= 20;
    if (waiting) lastWait = now;
    if (late > 50) {
      std::printf("  stall of %.0f ms at %.2f s, its longest event %.1f ms\n", late, now / 1000.0,
                  longestEvent);
      ++stallsOver50;
      if (longestEvent < 10) ++stallsWaiting;
    }
    worstStall = std::max(worstStall, late);
    last = now;
    if (!window.clockRunning()) return;
    const long long at = window.playback().positionMs();
    const long long behind = at - window.preview().appliedMs();
    const bool afterWait = now - lastWait < 100;
    if (behind > 40)
      std::printf("  fill %lld ms behind at music %.2f s%s\n", behind, at / 1000.0,
                  afterWait ? " (just after the thread waited to be woken)" : "");
    worstBehind = std::max(worstBehind, double(behind));
    if (!afterWait) worstBehindUnheld = std::max(worstBehindUnheld, double(behind));
    ++samples;
  });
  meter.start();
  QTimer done;
  QObject::connect(&done, &QTimer::timeout, [&] {
    if (!window.clockRunning() || clock.elapsed() > 90'000) app.quit();
  });
  done.start(100);
  app.exec();
  probe.stop();
  const std::vector<double> events = app.durations(), fills = probe.fills();
  std::printf(
      "Karaoke window, 60-second song, %.1f s, %lld looks: shown fill behind the music at "
      "most %.0f ms, and %.0f ms apart from looks just after the thread waited to be "
      "woken (target 40)\n",
      clock.elapsed() / 1000.0, samples, worstBehind, worstBehindUnheld);
  std::printf(
      "UI stall longest %.0f ms (target 50), %d over 50 ms, %d of them with every event "
      "under 10 ms (the thread waiting to be woken); events handled: %zu, median %.2f ms, "
      "99th percentile %.2f ms, 99.9th %.2f ms, longest %.1f ms\n",
      worstStall, stallsOver50, stallsWaiting, events.size(), percentile(events, 0.5),
      percentile(events, 0.99), percentile(events, 0.999), percentile(events, 1.0));
  std::printf(
      "The machine: a thread with the panel's rhythm and nothing else (woken every 5 ms to "
      "fill 800 x 450) stalled at worst %.0f ms, %d times over 50 ms; its fills: median "
      "%.2f ms, 99.9th percentile %.2f ms, longest %.1f ms\n",
      probe.worstStallMs(), probe.stallsOver50(), percentile(fills, 0.5), percentile(fills, 0.999),
      percentile(fills, 1.0));
  return 0;
}
