// Photo list editing on a 200-photograph project in the desktop program: the wall time of
// deleting one photograph and of swapping two, each with the visible photo pane reloaded and
// repainted (target under 100 ms), and the single-photograph preview's achieved frame rate
// and longest gap between two shown frames for a one-photograph and a six-photograph
// template (target 25 frames a second, no gap over 80 ms).
#include <algorithm>
#include <cstdio>
#include <deque>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include "model/columns.h"
#include "model/fonts.h"
#include "model/project.h"
#include "model/workspace.h"
#include "photos/photo_editing.h"
#include "ui/main/main_window.h"
#include "ui/main/pane.h"
#include "ui/main/startup_window.h"
#include "ui/render/photo_preview_window.h"
#include "ui/shared/session.h"
#include "ui/shared/user_questions.h"

namespace {

using namespace solvane;
constexpr int kPhotos = 200;
constexpr int kRepeats = 10;

class BenchQuestions : public ui::UserQuestions {
 public:
  std::deque<QStringList> files;
  QStringList chooseFiles(QWidget*, const ui::FileQuestion&) override {
    if (files.empty()) return {};
    QStringList next = files.front();
    files.pop_front();
    return next;
  }
  std::optional<QString> chooseSaveName(QWidget*, const ui::FileQuestion&) override {
    return std::nullopt;
  }
  void showMessage(QWidget*, const QString& text) override {
    std::printf("  message: %s\n", qPrintable(text));
  }
  bool confirm(QWidget*, const QString&, const QString&) override { return true; }
  int showWindow(QDialog&) override { return QDialog::Accepted; }
};

QStringList makePhotos(const QString& folder, int n) {
  QDir().mkpath(folder);
  QStringList files;
  for (int i = 0; i < n; ++i) {
    const bool portrait = i % 4 == 3;
    QImage picture(portrait ? 480 : 640, portrait ? 640 : 480, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv((i * 37) % 360, 160, 220));
    QPainter(&picture).fillRect(40, 40, 200, 120, Qt::white);
    const QString file =
        QStringLiteral("%1/photo_%2.jpg").arg(folder).arg(i, 3, 10, QLatin1Char('0'));
    picture.save(file, "JPG", 90);
    files << file;
  }
  return files;
}

struct Times {
  std::vector<double> ms;
  double median() {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
  }
  double longest() const { return *std::max_element(ms.begin(), ms.end()); }
};

// One edit and the visible pane reloaded and painted, as the user sees it.
template <typename Edit>
double timed(ui::MainWindow& window, Edit edit) {
  QElapsedTimer clock;
  clock.start();
  edit();
  window.reloadPanes();
  window.pane(ui::PaneKind::Photos)->iconView()->viewport()->repaint();
  return clock.nsecsElapsed() / 1e6;
}

int firstRowWithCount(const Table& photos, int wanted) {
  int best = -1, bestCount = 0;
  for (int i = 0; i < photos.count(); ++i) {
    const int count = photos.cell(i, photo_col::template_photo_count).toInt();
    if (count == wanted) return i;
    if (count > bestCount) best = i, bestCount = count;
  }
  return best;
}

void preview(ui::Session& session, ui::MainWindow& window, int row) {
  const int slots =
      session.project.ListView_daoruxiangpian.cell(row, photo_col::template_photo_count).toInt();
  ui::PhotoPreviewWindow w(session, row, &window);
  // How long the user-interface thread goes without running a 5 ms timer: a gap between shown
  // frames that long is the thread waiting for a core, not the frames waiting to be rendered.
  QElapsedTimer clock;
  clock.start();
  qint64 lastTick = -1, stall = 0;
  QTimer meter;
  meter.setTimerType(Qt::PreciseTimer);
  QObject::connect(&meter, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    if (lastTick >= 0 && !w.shown().empty()) stall = std::max(stall, now - lastTick);
    lastTick = now;
  });
  meter.start(5);
  w.show();
  while ((w.shown().empty() || w.playing()) && clock.elapsed() < 120000)
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  meter.stop();
  const auto& shown = w.shown();
  if (shown.size() < 2) {
    std::printf("Preview of a %d-photograph template: no frames shown\n", slots);
    return;
  }
  qint64 gap = 0;
  std::size_t at = 0, over = 0;
  for (std::size_t i = 1; i < shown.size(); ++i) {
    const qint64 g = shown[i].atMs - shown[i - 1].atMs;
    over += g > 80 ? 1 : 0;
    if (g > gap) gap = g, at = i;
  }
  const double seconds = (shown.back().atMs - shown.front().atMs) / 1000.0;
  std::printf(
      "Preview of a %d-photograph template: %zu frames in %.2f s = %.1f frames/s (target 25), "
      "longest gap %lld ms (target <= 80) before frame %d of movie %d, %zu gaps over 80 ms\n",
      slots, shown.size(), seconds, (shown.size() - 1) / seconds, static_cast<long long>(gap),
      shown[at].number, shown[at].movie, over);
  std::printf("  user-interface thread: longest time without a 5 ms timer tick %lld ms\n",
              static_cast<long long>(stall));
  w.leave();
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  loadFontAliases();
  QApplication app(argc, argv);
  const QString library = QCoreApplication::applicationDirPath();
  QTemporaryDir scratch;
  const QStringList photos = makePhotos(scratch.path() + "/photos", kPhotos);

  BenchQuestions questions;
  ui::Session session(Workspace(scratch.path() + "/work", library), questions);
  session.drawSeed = 2017;
  ui::StartupWindow startup(session);
  startup.exec();
  ui::MainWindow window(session);
  window.resize(1083, 678);
  window.show();
  questions.files.push_back(photos);
  window.addPhotosCommand();
  QApplication::processEvents();
  Project& p = session.project;
  std::printf("Photo editing: %d photographs in %s instances\n",
              int(p.ListView_daoruxiangpian.count()),
              qPrintable(QString::number(p.Edit_mobanleijia_sum)));

  Times deletes, swaps;
  for (int k = 0; k < kRepeats; ++k) {
    // A photograph alone in its template near the middle, so half the thumbnails move up.
    int row = p.ListView_daoruxiangpian.count() / 2;
    while (p.ListView_daoruxiangpian.cell(row, photo_col::template_photo_count) !=
           QLatin1String("1"))
      ++row;
    deletes.ms.push_back(timed(window, [&] { deletePhoto(p, session.workspace, row); }));
    swaps.ms.push_back(timed(window, [&] { swapPhotos(p, session.workspace, 0, 3); }));
  }
  std::printf("Delete one photograph (%d left): median %.1f ms, longest %.1f ms (target < 100)\n",
              int(p.ListView_daoruxiangpian.count()), deletes.median(), deletes.longest());
  std::printf("Swap two photographs: median %.1f ms, longest %.1f ms (target < 100)\n",
              swaps.median(), swaps.longest());

  preview(session, window, firstRowWithCount(p.ListView_daoruxiangpian, 1));
  preview(session, window, firstRowWithCount(p.ListView_daoruxiangpian, 6));
  return 0;
}
