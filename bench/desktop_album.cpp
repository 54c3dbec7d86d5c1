// The desktop program under load, side by side with the command line in one run:
//   1. 40 generated 12-megapixel photographs (4000 × 3000, a quarter of them portraits) are
//      added through the "添加相片" command of a real main window;
//   2. a 24-photograph DVD PAL album at 1920 × 1080 is made through the "DVD" command and the
//      make-album window (fixed template draws);
//   3. solvane-cli makes the very same album (same photographs, same draws, same settings).
// While 1 and 2 run, a 10 ms timer on the user-interface thread records how late it fires:
// the longest stall and the 99th percentile (targets 100 ms and 20 ms). The album's frames per
// second from the window are compared with the command line's (target ratio >= 0.95).
// `bench_desktop_album N` repeats the album comparison N times (default 1).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <optional>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "model/fonts.h"
#include "model/project.h"
#include "model/workspace.h"
#include "ui/main/main_window.h"
#include "ui/main/startup_window.h"
#include "ui/render/make_album_window.h"
#include "ui/render/output_size_dialog.h"
#include "ui/shared/session.h"
#include "ui/shared/user_questions.h"

#include "photograph_like.h"

namespace {

using namespace solvane;
constexpr unsigned kSeed = 2017;
constexpr int kImported = 40;
constexpr int kAlbumPhotos = 24;

// Answers the questions of the walk: the files, the save name, the size window confirmed.
class BenchQuestions : public ui::UserQuestions {
 public:
  std::deque<QStringList> files;
  std::deque<QString> saveNames;
  QStringList messages;
  QStringList chooseFiles(QWidget*, const ui::FileQuestion&) override {
    if (files.empty()) return {};
    QStringList next = files.front();
    files.pop_front();
    return next;
  }
  std::optional<QString> chooseSaveName(QWidget*, const ui::FileQuestion&) override {
    if (saveNames.empty()) return std::nullopt;
    QString next = saveNames.front();
    saveNames.pop_front();
    return next;
  }
  void showMessage(QWidget*, const QString& text) override { messages << text; }
  bool confirm(QWidget*, const QString&, const QString&) override { return true; }
  int showWindow(QDialog& window) override {
    if (auto* size = qobject_cast<ui::OutputSizeDialog*>(&window)) size->startButton()->click();
    return window.result() ? window.result() : int(QDialog::Accepted);
  }
};

// How late a 10 ms timer of the user-interface thread fires.
class StallMeter : public QObject {
 public:
  StallMeter() {
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
      const double now = clock_.nsecsElapsed() / 1e6;
      if (last_ >= 0) {
        const double late = std::max(0.0, now - last_ - kIntervalMs);
        late_.push_back(late);
        if (late > kReportMs) std::printf("  stall of %.0f ms at %.2f s\n", late, now / 1000.0);
      }
      last_ = now;
    });
  }
  void start() {
    late_.clear();
    last_ = -1;
    clock_.start();
    timer_.start();
  }
  void stop() { timer_.stop(); }
  double longest() const {
    return late_.empty() ? 0 : *std::max_element(late_.begin(), late_.end());
  }
  double percentile99() const {
    if (late_.empty()) return 0;
    std::vector<double> sorted = late_;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, size_t(sorted.size() * 0.99))];
  }
  size_t samples() const { return late_.size(); }

 private:
  static constexpr int kIntervalMs = 10;
  static constexpr double kReportMs = 50;  // stalls this long are listed as they happen
  QTimer timer_;
  QElapsedTimer clock_;
  double last_ = -1;
  std::vector<double> late_;
};

QStringList makePhotos(const QString& folder, int count) {
  QDir().mkpath(folder);
  QStringList files;
  for (int i = 0; i < count; ++i) {
    const bool portrait = i % 4 == 3;
    const QImage photo =
        solvane::bench::photographLike(portrait ? 3000 : 4000, portrait ? 4000 : 3000, 100 + i);
    const QString file =
        QDir(folder).filePath(QStringLiteral("photo_%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
    photo.save(file, "JPG", 90);
    files << file;
  }
  return files;
}

struct AlbumRun {
  long long frames = 0;
  double fps = 0;
  double importLongest = 0, importP99 = 0;  // UI stalls while the photographs are added
  double makeLongest = 0, makeP99 = 0;      // … and while the album is made
};

// The program as a user starts it: a fresh working tree, the library loaded, the main window
// shown at the start layout of a 1366 × 768 screen.
struct Desktop {
  explicit Desktop(const QString& library)
      : session(Workspace(work.path(), library), questions), window(startedSession()) {
    window.resize(1083, 678);
    window.show();
  }
  ui::Session& startedSession() {
    session.drawSeed = kSeed;
    ui::StartupWindow startup(session);
    startup.exec();
    return session;
  }
  QTemporaryDir work;
  BenchQuestions questions;
  ui::Session session;
  ui::MainWindow window;
};

// The album through the windows: a fresh session, the photographs added, "DVD" clicked.
AlbumRun windowAlbum(const QString& library, const QStringList& photos, const QString& output,
                     StallMeter& meter) {
  Desktop desktop(library);
  BenchQuestions& questions = desktop.questions;
  ui::MainWindow& window = desktop.window;

  AlbumRun run;
  // The make-album window's result, caught as it closes.
  QTimer catcher;
  QObject::connect(&catcher, &QTimer::timeout, [&] {
    auto* making = qobject_cast<ui::MakeAlbumWindow*>(QApplication::activeModalWidget());
    if (!making || making->property("caught").toBool()) return;
    making->setProperty("caught", true);
    QObject::connect(&making->runner(), &ui::JobRunner::succeeded, making, [&run, making] {
      run.frames = making->result().frames;
      run.fps = making->result().frames / std::max(1e-9, making->result().renderSeconds);
    });
  });
  catcher.start(5);

  meter.start();
  questions.files.push_back(photos);
  window.addPhotosCommand();
  meter.stop();
  run.importLongest = meter.longest();
  run.importP99 = meter.percentile99();
  meter.start();
  questions.saveNames.push_back(output);
  window.outputCommand(OutputKind::Dvd);
  meter.stop();
  run.makeLongest = meter.longest();
  run.makeP99 = meter.percentile99();
  for (const QString& m : questions.messages)
    if (!m.contains(QStringLiteral("相册制作完成")))
      std::fprintf(stderr, "message: %s\n", qPrintable(m));
  return run;
}

AlbumRun cliAlbum(const QString& library, const QStringList& photos, const QString& output) {
  QProcess cli;
  cli.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("solvane-cli")),
            QStringList{"album", "--library", library, "--kind", "DVD", "--tv", "PAL", "--quality",
                        "high", "--seed", QString::number(kSeed), "--overwrite", "-o", output} +
                photos);
  cli.waitForFinished(-1);
  const QString err = QString::fromLocal8Bit(cli.readAllStandardError());
  AlbumRun run;
  const QRegularExpression figures(
      QStringLiteral("album: (\\d+) frames.*\\(([0-9.]+) frames per second\\)"));
  const QRegularExpressionMatch m = figures.match(err);
  if (cli.exitCode() != 0 || !m.hasMatch()) {
    std::fprintf(stderr, "solvane-cli failed:\n%s\n", qPrintable(err.right(2000)));
    return run;
  }
  run.frames = m.captured(1).toLongLong();
  run.fps = m.captured(2).toDouble();
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  loadFontAliases();
  QApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 1;
  const QString library = QCoreApplication::applicationDirPath();
  QTemporaryDir scratch;
  std::printf("Desktop album: generating %d photographs of 4000 x 3000...\n", kImported);
  std::fflush(stdout);
  const QStringList photos = makePhotos(scratch.path() + "/photos", kImported);

  // 1. The import of all 40 through the window, with the timer running.
  StallMeter meter;
  {
    Desktop desktop(library);
    QElapsedTimer clock;
    clock.start();
    meter.start();
    desktop.questions.files.push_back(photos);
    desktop.window.addPhotosCommand();
    meter.stop();
    std::printf(
        "Desktop album: %d photographs added through the window in %.1f s; UI stall longest %.1f "
        "ms, "
        "99th percentile %.1f ms (%zu timer ticks; targets 100 / 20 ms)\n",
        int(desktop.session.project.ListView_daoruxiangpian.count()), clock.elapsed() / 1000.0,
        meter.longest(), meter.percentile99(), meter.samples());
  }

  // 2 and 3, alternating.
  const QStringList albumPhotos = photos.mid(0, kAlbumPhotos);
  std::vector<double> ratios;
  for (int round = 0; round < rounds; ++round) {
    const AlbumRun fromWindow =
        windowAlbum(library, albumPhotos, scratch.path() + "/window", meter);
    const AlbumRun fromCli = cliAlbum(library, albumPhotos, scratch.path() + "/cli.mpg");
    const double ratio = fromCli.fps > 0 ? fromWindow.fps / fromCli.fps : 0;
    ratios.push_back(ratio);
    std::printf(
        "Desktop album round %d: %lld frames; window %.1f fps, solvane-cli %.1f fps (%lld frames), "
        "ratio %.2f (target 0.95); UI stall while adding: longest %.1f ms, 99th percentile "
        "%.1f ms; while making: longest %.1f ms, 99th percentile %.1f ms\n",
        round + 1, fromWindow.frames, fromWindow.fps, fromCli.fps, fromCli.frames, ratio,
        fromWindow.importLongest, fromWindow.importP99, fromWindow.makeLongest, fromWindow.makeP99);
    std::fflush(stdout);
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("Desktop album: median ratio window / solvane-cli %.2f over %d round(s)\n",
              ratios[ratios.size() / 2], rounds);
  return 0;
}
