// "卡拉OK设置": its checks, import, the preview following the music (pause goes on where it
// stood), the style window, deletion and the pairing view.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include "lyrics/playback.h"
#include "model/columns.h"
#include "ui/lyrics/karaoke_style_window.h"
#include "ui/lyrics/karaoke_window.h"
#include "ui/ui_fixtures.h"

namespace solvane {
namespace {

using test::UiTest;
using ui::KaraokeWindow;

class KaraokeWindowTest : public UiTest {
 protected:
  // Each line holds a start, an end, the text and per-character durations. 400 + 400 + 400 = 1200
  // ms spans 00:02.000 to 00:03.200, and 300 + 300 + 400 = 1000 ms spans 00:04.000 to 00:05.000.
  QString kscFile(const std::string& name = "k.ksc") {
    return textFile(name,
                    "karaoke.add('00:02.000', '00:03.200', '第一行', '400,400,400');\n"
                    "karaoke.add('00:04.000', '00:05.000', '第二行', '300,300,400');\n");
  }
  // The files are queued as the answer to the next file question, then the import button asks it.
  void importInto(KaraokeWindow& w, const QStringList& files) {
    questions.answerFiles(files);
    w.button("导入卡拉OK歌词")->click();
  }
  void addSong() {
    questions.answerFiles({song("song.mp3", 1.0)});
    window->addMusicCommand();
  }
  // Messages are cleared first, so the returned text holds only what this click showed, joined by
  // "|".
  QString click(KaraokeWindow& w, const char* caption) {
    questions.messages.clear();
    w.button(QString::fromUtf8(caption))->click();
    return questions.messages.join("|");
  }
};

TEST_F(KaraokeWindowTest, TheMainWindowCommandOpensIt) {
  QString title;
  // The stub records the opened dialog's title and closes it as rejected, so the command returns
  // at once.
  questions.answerWindow([&](QDialog& w) {
    title = w.windowTitle();
    return int(QDialog::Rejected);
  });
  window->command(QStringLiteral("卡拉OK设置"))->click();
  EXPECT_EQ(title, "卡拉OK设置");
}

// Each button has its own refusal. The messages for an empty list differ from those shown once
// lyrics are imported but no row is selected.
TEST_F(KaraokeWindowTest, ChecksRefuseWithTheirMessages) {
  KaraokeWindow w(*session);
  struct Case {
    const char* button;
    const char* message;
  } empty[] = {{"播放", "没有选择音乐文件！"},
               {"暂停", "没有选择音乐文件！"},
               {"删除歌词", "没有导入卡拉OK歌词文件！"},
               {"全删歌词", "没有导入卡拉OK歌词文件！"},
               {"设置歌词", "没有导入卡拉OK歌词文件！"}},
    imported[] = {{"删除歌词", "没有选中卡拉OK歌词文件！"},
                  {"设置歌词", "没有选中卡拉OK歌词文件！"}};
  for (const Case& c : empty) EXPECT_EQ(click(w, c.button), c.message) << c.button;
  importInto(w, {kscFile()});
  for (const Case& c : imported) EXPECT_EQ(click(w, c.button), c.message) << c.button;

  addSong();
  // A second window shares the same session with its song. With a music row current, play is still
  // refused and the preview clock does not start.
  KaraokeWindow withMusic(*session);
  withMusic.musicList()->setCurrentRow(0);
  EXPECT_EQ(click(withMusic, "播放"), "没有导入卡拉OK歌词文件！");
  EXPECT_FALSE(withMusic.clockRunning());
}

TEST_F(KaraokeWindowTest, ImportAddsRowsWithTheDefaultStyle) {
  KaraokeWindow w(*session);
  importInto(w, {kscFile("a.ksc"), kscFile("b.ksc")});
  // Both files come from one file question.
  ASSERT_EQ(questions.fileQuestions.size(), 1u);
  EXPECT_EQ(questions.fileQuestions[0].filter, "导入卡拉OK歌词文件 (KSC)|*.ksc;");
  ASSERT_EQ(w.lyricList()->rowCount(), 2);
  // Column 1 shows the file name without its extension, column 6 the style mark, and column 10 the
  // script.
  EXPECT_EQ(w.lyricList()->item(1, 1)->text(), "b");
  EXPECT_EQ(w.lyricList()->item(1, 6)->text(), "使用");
  EXPECT_EQ(w.lyricList()->item(1, 10)->text(), "简体");
  EXPECT_EQ(session->project.suiListView_ksc.count(), 2);
}

TEST_F(KaraokeWindowTest, PauseHoldsTheSongAndItsFillPlayGoesOnStopStartsAgain) {
  addSong();
  KaraokeWindow w(*session);
  importInto(w, {kscFile()});
  w.chooseLyric(0);
  w.musicList()->setCurrentRow(0);
  // The lyric echo shows the file name without its extension.
  EXPECT_EQ(w.lyricEcho()->text(), "k");
  EXPECT_EQ(w.totalTime()->text(), "00:03:00");

  w.button("播放")->click();
  EXPECT_FALSE(w.button("删除歌词")->isEnabled()) << "editing waits while the song plays";
  EXPECT_FALSE(w.lyricList()->isEnabled());
  // The first line starts at 2000 ms, with units starting at 2000, 2400 and 2800. At 2600 ms the
  // second unit is partly filled, so the fill width is above zero.
  playback->advance(2'600);
  w.tick();
  EXPECT_EQ(w.currentTime()->text(), "00:00:02");
  const int filled = w.preview().label(KaraokeLabelId::A2).size().width();
  EXPECT_GT(filled, 0);

  w.button("暂停")->click();
  EXPECT_TRUE(w.button("删除歌词")->isEnabled());
  playback->advance(5'000);
  // While paused, advancing the stub does not move the song; it holds at 2600 ms.
  EXPECT_EQ(playback->positionMs(), 2'600);
  w.button("播放")->click();
  EXPECT_EQ(w.preview().label(KaraokeLabelId::A2).size().width(), filled)
      << "resumed, not restarted";
  // The song moves from 2600 to 2900 ms, past the third unit's start at 2800, so the fill must
  // grow.
  playback->advance(300);  // into the third unit
  w.tick();
  EXPECT_GT(w.preview().label(KaraokeLabelId::A2).size().width(), filled);

  w.button("停止")->click();
  // Stop rewinds the song to zero and hides the first preview line, unlike pause.
  EXPECT_EQ(playback->positionMs(), 0);
  EXPECT_EQ(w.currentTime()->text(), "00:00:00");
  EXPECT_FALSE(w.preview().label(KaraokeLabelId::A1).visible());
  w.button("播放")->click();
  // 180,000 ms is the full three minutes shown as the total, so this tick reaches the end of the
  // song.
  playback->advance(180'000);
  w.tick();
  EXPECT_FALSE(w.clockRunning()) << "the end of the song ends the preview";
  EXPECT_TRUE(w.button("设置歌词")->isEnabled());
}

TEST_F(KaraokeWindowTest, ThePanelDrawsTheFillOfTheMusicsPositionWhenItIsDrawn) {
  addSong();
  KaraokeWindow w(*session);
  importInto(w, {kscFile()});
  w.chooseLyric(0);
  w.musicList()->setCurrentRow(0);
  w.button("播放")->click();
  // After a tick at 2100 ms, the music moves on to 2700 ms before the panel is drawn. The drawing
  // itself must apply the newer position.
  playback->advance(2'100);
  w.tick();
  const int looked = w.preview().label(KaraokeLabelId::A2).size().width();
  playback->advance(600);  // the music moves on before the clock looks again
  QWidget* panel = w.findChild<QWidget*>("KaraokePanel");
  ASSERT_NE(panel, nullptr);
  panel->grab();
  EXPECT_EQ(w.preview().appliedMs(), 2'700) << "a drawing looks at the music first";
  EXPECT_GT(w.preview().label(KaraokeLabelId::A2).size().width(), looked);
  w.button("暂停")->click();
  playback->advance(1'000);
  panel->grab();
  // The paused song stays at 2700 ms, so the extra second of stub time changes nothing.
  EXPECT_EQ(w.preview().appliedMs(), 2'700) << "a paused song holds its fill";
}

TEST_F(KaraokeWindowTest, TheStyleWindowWritesTheRowAndClearsThePreview) {
  addSong();
  KaraokeWindow w(*session);
  importInto(w, {kscFile()});
  w.chooseLyric(0);
  w.musicList()->setCurrentRow(0);
  // The stubbed style window first checks its defaults (bold on, fill clBlue), then presses the
  // font-style default, sets size 30 and accepts.
  questions.answerWindow([](QDialog& d) {
    auto& style = dynamic_cast<ui::KaraokeStyleWindow&>(d);
    EXPECT_TRUE(style.bold()->isChecked());
    EXPECT_EQ(style.fillColour()->currentText(), "clBlue");
    style.findChild<QPushButton*>("默认-字体样式：")->click();
    style.size()->setCurrentText("30");
    return int(QDialog::Accepted);
  });
  w.button("设置歌词")->click();
  const Table& ksc = session->project.suiListView_ksc;
  EXPECT_EQ(ksc.cell(0, ksc_col::bold), "F") << "the font-style default turns bold off";
  EXPECT_EQ(ksc.cell(0, ksc_col::font_size), "30");
  // After the style is written, the row's style mark reads "无". Both echoes are cleared and the
  // preview is unloaded, as the test name says.
  EXPECT_EQ(w.lyricList()->item(0, 6)->text(), "无");
  EXPECT_TRUE(w.musicEcho()->text().isEmpty());
  EXPECT_TRUE(w.lyricEcho()->text().isEmpty());
  EXPECT_FALSE(w.preview().loaded());
}

TEST_F(KaraokeWindowTest, DeletingTheOnlyRowLeavesAnEmptyList) {
  KaraokeWindow w(*session);
  importInto(w, {kscFile()});
  w.lyricList()->selectRow(0);
  EXPECT_EQ(click(w, "删除歌词"), "卡拉OK歌词已经删除！");
  EXPECT_EQ(w.lyricList()->rowCount(), 0);
  // With the list empty again, delete refuses with the not-imported message, not the not-selected
  // one.
  EXPECT_EQ(click(w, "删除歌词"), "没有导入卡拉OK歌词文件！");
  importInto(w, {kscFile("a.ksc"), kscFile("b.ksc")});
  EXPECT_EQ(click(w, "全删歌词"), "导入的卡拉OK歌词已全部删除！");
  // Deleting all also empties the project's lyric table, not just the on-screen list.
  EXPECT_TRUE(session->project.suiListView_ksc.empty());
}

TEST_F(KaraokeWindowTest, ThePairingViewListsEveryKaraokeFileBesideItsSong) {
  addSong();
  KaraokeWindow w(*session);
  importInto(w, {kscFile("a.ksc"), kscFile("b.ksc"), kscFile("c.ksc")});
  int rows = 0;
  QString lastMusic = "?";
  questions.answerWindow([&](QDialog& d) {
    auto* table = d.findChild<QTableWidget*>("Pairs");
    rows = table->rowCount();
    // With one song and three lyric files, the last row's music cell (column 1) is expected to be
    // empty.
    lastMusic = table->item(rows - 1, 1)->text();
    return int(QDialog::Rejected);
  });
  w.button("查看匹配")->click();
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(lastMusic, "");
}

}  // namespace
}  // namespace solvane
