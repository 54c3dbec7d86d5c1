// Output commands from the main window to the album file: size window, save dialog and the
// make-album window, checked by reopening what was written.
#include <filesystem>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "model/project.h"
#include "model/sentinels.h"
#include "support/media_fixtures.h"
#include "ui/render/make_album_window.h"
#include "ui/render/output_size_dialog.h"
#include "ui/ui_fixtures.h"

namespace solvane {
namespace {

namespace fs = std::filesystem;
using test::UiTest;

// One photograph makes one 20-frame instance and the closing movie.
constexpr long long kOnePhotoFrames = test::kTestTemplateFrames + 100;

// Confirms the size window, choosing entry `entry` first (-1 keeps the preselected one).
test::ScriptedQuestions::WindowHandler confirmSize(int entry = -1, QString* shownSize = nullptr) {
  // The handler picks the entry, records the size text, then presses start. It returns the
  // dialog's own result, so the scripted questions see whether start accepted the window.
  return [entry, shownSize](QDialog& w) {
    auto& size = dynamic_cast<ui::OutputSizeDialog&>(w);
    if (entry >= 0) {
      size.sizeChoice()->setCurrentIndex(entry);
      // setCurrentIndex only emits currentIndexChanged, while activated is what a user's pick
      // sends. It is emitted by hand so code connected to activated runs as it would after a real
      // choice.
      Q_EMIT size.sizeChoice()->activated(entry);
    }
    // Read after the choice, so the recorded text is the size shown for the chosen entry, not for
    // the preselected one.
    if (shownSize) *shownSize = size.currentSize()->text();
    size.startButton()->click();
    return w.result();
  };
}

// Calls `act` with the make-album window once its frames bar has reached `frames`.
void whenAlbumReaches(int frames, std::function<void(ui::MakeAlbumWindow&)> act) {
  // outputCommand blocks in the make-album window's own event loop, so the check has to run from a
  // timer inside that loop. Parenting the timer to qApp keeps it alive after this function
  // returns. It polls every 5 ms.
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, [poll, frames, act] {
    // Before the make-album window opens, the active modal widget is null or another window, such
    // as the size dialog. qobject_cast then gives null and polling simply continues.
    auto* window = qobject_cast<ui::MakeAlbumWindow*>(QApplication::activeModalWidget());
    if (!window || window->framesBar()->value() < frames) return;
    // The timer is stopped before `act` runs, so an event loop spun inside `act` cannot fire the
    // timeout again and call `act` twice.
    poll->stop();
    poll->deleteLater();
    act(*window);
  });
  poll->start(5);
}

// Each case pairs the choices made (kind, quality, size entry, typed save name) with what the
// written album must be. `typed` and `file` differ where an extension is added. For example, "vcd"
// becomes "vcd.mpg" and "avi" becomes "avi.avi", while "dvd.MPG" is written as typed.
struct AlbumCase {
  OutputKind kind;
  Quality quality;
  int sizeEntry;  // -1: the preselected entry
  const char* typed;
  const char* file;  // what is written
  const char* container;
  const char* codec;
  int width, height;
};

class OutputCommandAlbums : public UiTest, public testing::WithParamInterface<AlbumCase> {};

TEST_P(OutputCommandAlbums, WriteTheKindAtTheConfirmedSize) {
  const AlbumCase& c = GetParam();
  addPhotos({photo("a.jpg", 640, 480, Qt::red)});
  // Quality is set on the project before the command, so the size window opens with it in place.
  session->project.Edit_huanmian_zhiliang = c.quality;
  questions.answerWindow(confirmSize(c.sizeEntry));
  questions.answerSaveName(dir.qpath() + "/out/" + c.typed);
  window->outputCommand(c.kind);

  const fs::path album = dir / "out" / c.file;
  // If the album is missing, every message shown is printed to explain why.
  ASSERT_TRUE(fs::exists(album)) << questions.messages.join("\n").toStdString();
  // Success shows exactly one message, and it has to contain the album's full path.
  ASSERT_EQ(questions.messages.size(), 1);
  EXPECT_TRUE(questions.messages[0].contains(QStringLiteral("相册制作完成")));
  EXPECT_TRUE(questions.messages[0].contains(QString::fromStdString(album.string())))
      << "the message says where the album is: " << questions.messages[0].toStdString();
  const test::MediaFacts facts = test::readMedia(album);
  EXPECT_EQ(facts.container, c.container);
  EXPECT_EQ(facts.video.codec, c.codec);
  EXPECT_EQ(facts.video.width, c.width);
  EXPECT_EQ(facts.video.height, c.height);
  // The frame count depends only on the photograph count, not on the kind or size: 20 + 100 = 120
  // frames here.
  EXPECT_EQ(facts.video.frames, kOnePhotoFrames);
}

// The expected sizes come from these rows. The preselected entry gives 1280x720 for Vcd and Avi at
// Normal, and 1920x1080 for Dvd. Entry 2 for Svcd gives 640x368, and entry 3 for Avi at High gives
// 800x480.
INSTANTIATE_TEST_SUITE_P(Kinds, OutputCommandAlbums,
                         testing::Values(AlbumCase{OutputKind::Vcd, Quality::High, -1, "vcd",
                                                   "vcd.mpg", "mpeg", "mpeg1video", 1280, 720},
                                         AlbumCase{OutputKind::Svcd, Quality::High, 2, "small",
                                                   "small.mpg", "mpeg", "mpeg2video", 640, 368},
                                         AlbumCase{OutputKind::Dvd, Quality::High, -1, "dvd.MPG",
                                                   "dvd.MPG", "mpeg", "mpeg2video", 1920, 1080},
                                         AlbumCase{OutputKind::Avi, Quality::Normal, -1, "avi",
                                                   "avi.avi", "avi", "mpeg4", 1280, 720},
                                         AlbumCase{OutputKind::Avi, Quality::High, 3, "avi800",
                                                   "avi800.avi", "avi", "mpeg4", 800, 480}));

// The size window opens showing JPG, and the test switches it to BMP. The save name is a folder,
// and one picture is written per frame.
TEST_F(UiTest, AnImageSequenceFillsANewFolderWithNumberedPictures) {
  addPhotos({photo("a.jpg", 640, 480, Qt::red)});
  questions.answerWindow([](QDialog& w) {
    auto& size = dynamic_cast<ui::OutputSizeDialog&>(w);
    EXPECT_EQ(size.typeField()->text(), QStringLiteral("JPG"));
    // BMP is looked up by its text, so the test does not depend on its position in the list.
    const int bmp = size.formatChoice()->findText(QStringLiteral("BMP"));
    size.formatChoice()->setCurrentIndex(bmp);
    Q_EMIT size.formatChoice()->activated(bmp);
    size.startButton()->click();
    return w.result();
  });
  questions.answerSaveName(dir.qpath() + "/第一集");
  window->outputCommand(OutputKind::Pictures);
  // The save dialog's filter is checked after the choice, so it has to follow the BMP format
  // picked in the size window.
  ASSERT_EQ(questions.fileQuestions.back().filter, QStringLiteral("生成 BMP 序列图片|*.BMP"));
  const QStringList pictures = QDir(dir.qpath() + "/第一集").entryList(QDir::Files, QDir::Name);
  // 120 frames give 120 pictures, numbered from "01.BMP" to "120.BMP". The first name is padded to
  // two digits.
  ASSERT_EQ(pictures.size(), kOnePhotoFrames) << questions.messages.join("\n").toStdString();
  EXPECT_TRUE(pictures.contains(QStringLiteral("01.BMP")));
  EXPECT_TRUE(pictures.contains(QStringLiteral("120.BMP")));
  // Pictures come out at 1920x1080 even though the photograph is 640x480.
  EXPECT_EQ(QImage(dir.qpath() + "/第一集/01.BMP").size(), QSize(1920, 1080));
}

TEST_F(UiTest, AnAlbumWithASongCarriesItsSoundAndShowsTheLyricAtItsTime) {
  addPhotos({photo("a.jpg", 640, 480, Qt::red)});
  questions.answerFiles({song("song.mp3", 3.0)});
  window->addMusicCommand();
  questions.answerFiles({textFile("song.lrc", "[00:02.00]你好世界 Solvane\r\n")});
  window->addLyricsCommand();
  // The lyric file adds a single row. The music row's column 6 must then no longer hold word::wu.
  ASSERT_EQ(session->project.ListView_daoru_LRC.count(), 1);
  ASSERT_NE(session->project.ListView_daoru_yinyue.cell(0, 6), word::wu) << "paired by position";

  questions.answerWindow(confirmSize());
  questions.answerSaveName(dir.qpath() + "/with-song");
  window->outputCommand(OutputKind::Dvd);
  // No extension was typed, so Dvd adds a lowercase ".mpg".
  const fs::path album = dir / "with-song.mpg";
  // Frame 25 is a second in, before the line; frame 75 three seconds in, after it.
  const test::MediaFacts facts = test::readMedia(album, {25, 75});
  ASSERT_TRUE(facts.audio.present) << questions.messages.join("\n").toStdString();
  EXPECT_EQ(facts.audio.codec, "ac3");
  // The sound lasts as long as the video, 120 / 25 = 4.8 s, even though the song itself is 3.0 s.
  EXPECT_NEAR(facts.audio.seconds(), kOnePhotoFrames / 25.0, 0.2);
  ASSERT_EQ(facts.pictures.size(), 2u);

  // The lyric is white text at the bottom centre, below the photograph's box.
  const auto brightBelowThePhotograph = [](const QImage& frame) {
    // Sampling every second pixel of rows 950–1079 and columns 300–1619 checks 65 × 660 = 42,900
    // points. Each point counts if its grey value is over 200.
    int bright = 0;
    for (int y = 950; y < 1080; y += 2)
      for (int x = 300; x < 1620; x += 2)
        if (qGray(frame.pixel(x, y)) > 200) ++bright;
    return bright;
  };
  // Frame 25 is before the line's [00:02.00] time, so almost nothing bright may show. Frame 75 is
  // after it, so the text must light more than 200 points.
  EXPECT_LT(brightBelowThePhotograph(facts.pictures[0]), 20);
  EXPECT_GT(brightBelowThePhotograph(facts.pictures[1]), 200);
}

TEST_F(UiTest, StopHalfWayLeavesNoAlbumAndTheWindowOnlyClosesThroughStop) {
  // Six photographs give more frames than one, so the make-album window is still working when its
  // bar reaches 30.
  for (int i = 0; i < 6; ++i)
    addPhotos({photo("p" + std::to_string(i) + ".jpg", 640, 480, Qt::blue)});
  questions.answerWindow(confirmSize());
  questions.answerSaveName(dir.qpath() + "/stopped");
  bool stayedOpen = false;
  // close() is tried first and the visibility is recorded straight after. The window has to refuse
  // that close, and only the stop button may end it.
  whenAlbumReaches(30, [&](ui::MakeAlbumWindow& making) {
    making.close();
    stayedOpen = making.isVisible();
    making.stopButton()->click();
  });
  // outputCommand returns only once the window has ended, so the timer's handler runs inside this
  // call.
  window->outputCommand(OutputKind::Dvd);
  EXPECT_TRUE(stayedOpen);
  EXPECT_FALSE(fs::exists(dir / "stopped.mpg"));
  // Stopping removes both the album and its ".part" file.
  EXPECT_FALSE(fs::exists(dir / "stopped.mpg.part"));
  EXPECT_EQ(questions.messages, QStringList{QStringLiteral("已停止制作，未完成的相册已删除。")});
  // The session's busy flag must be cleared after a stop.
  EXPECT_FALSE(session->busy);
}

TEST_F(UiTest, AnUnwritableFolderGivesAMessageAndNoWindow) {
  addPhotos({photo("a.jpg", 640, 480, Qt::red)});
  // A plain file stands where the save folder should be, so nothing can be created under it.
  test::writeFile(dir / "plain-file", "not a folder");
  questions.answerWindow(confirmSize());
  questions.answerSaveName(dir.qpath() + "/plain-file/album");
  window->outputCommand(OutputKind::Avi);
  ASSERT_EQ(questions.messages.size(), 1);
  EXPECT_TRUE(questions.messages[0].contains(QStringLiteral("plain-file")))
      << questions.messages[0].toStdString();
  EXPECT_FALSE(fs::exists(dir / "plain-file/album.avi"));
}

// The four stages share one session. No photographs gives a message. A rejected size window ends
// the command early. An existing album is kept when replacing is declined. An existing folder
// blocks a picture sequence.
TEST_F(UiTest, CommandsStopAtTheirChecksAndAnExistingAlbumIsReplacedOnlyWhenConfirmed) {
  window->outputCommand(OutputKind::Vcd);
  EXPECT_EQ(questions.messages, QStringList{QStringLiteral("没有添加相片文件！")});

  addPhotos({photo("a.jpg", 640, 480, Qt::red)});
  // The size window's close mark ends the command before the save dialog.
  questions.answerWindow([](QDialog& w) {
    // reject() sets the dialog's result, and returning Rejected tells the scripted questions the
    // window was closed.
    w.reject();
    return int(QDialog::Rejected);
  });
  window->outputCommand(OutputKind::Dvd);
  // The kind is stored on the project even though the command ended at the size window.
  EXPECT_EQ(session->project.Edit_VCDSVCDDVD_leixing, OutputKind::Dvd);

  test::writeFile(dir / "old.avi", "an older album");
  questions.answerWindow(confirmSize());
  questions.answerSaveName(dir.qpath() + "/old");
  // Declining the replace question leaves old.avi with its old content.
  questions.answerConfirm(false);
  window->outputCommand(OutputKind::Avi);
  EXPECT_EQ(test::readFile(dir / "old.avi"), "an older album");

  fs::create_directories(dir / "taken");
  questions.answerWindow(confirmSize());
  questions.answerSaveName(dir.qpath() + "/taken");
  // Pictures go into a new folder, so an existing folder with that name counts as a taken name.
  window->outputCommand(OutputKind::Pictures);
  EXPECT_EQ(questions.messages.last(), QStringLiteral("输入的文件名存在, 请更换保存的文件名！"));
}

}  // namespace
}  // namespace solvane
