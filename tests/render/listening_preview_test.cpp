// The previews' lyric line and karaoke fill, driven by a scripted music clock.
#include <chrono>

#include <gtest/gtest.h>

#include "lyrics/lyric_styles.h"
#include "lyrics/playback.h"
#include "lyrics/text_fonts.h"
#include "model/columns.h"
#include "model/error.h"
#include "model/project.h"
#include "render/karaoke_preview.h"
#include "render/lyric_preview.h"
#include "overlay/prepared_labels.h"
#include "support/fixtures.h"

namespace solvane {
namespace {

// A lyric row of the file with the default style, then the alignment given.
void addLyricRow(Project& p, const QString& path, const QString& hAlign = "juzhong",
                 const QString& vAlign = "xiamian") {
  // The new row gets six identifying cells, numbered one more than the rows already there, so the
  // first row added is numbered 1.
  Table& t = p.ListView_daoru_LRC;
  const int row = t.append({QString::number(t.count() + 1), "song", ".lrc", path, "wu", "wu"});
  // The default style's cells go into consecutive columns starting at lyric_col::color_name, in
  // the order cells() returns them.
  const QStringList style = defaultLrcStyle().cells();
  for (int i = 0; i < style.size(); ++i) t.setCell(row, lyric_col::color_name + i, style[i]);
  // Alignment is written after the style cells, so the row holds the alignment passed in whatever
  // the style wrote there.
  t.setCell(row, lyric_col::h_align, hAlign);
  t.setCell(row, lyric_col::v_align, vAlign);
}

// The shown clock switches to hours past 59:59, while the LRC lookup text keeps counting minutes
// as LRC stamps such as [61:05.00] do: 3'665'000 ms is 3665 s, shown as 1:01:05 but looked up as
// 61:05. Milliseconds are dropped, not rounded, so 59'999 gives 00:59 and 7'265'400 gives 121:05.
TEST(PreviewClock, HoursAreShownAndLrcMinutesCountOn) {
  struct Case {
    long long ms;
    const char* shown;
    const char* lookup;
  } cases[] = {{0, "00:00", "00:00"},           {59'999, "00:59", "00:59"},
               {65'000, "01:05", "01:05"},      {3'599'000, "59:59", "59:59"},
               {3'665'000, "1:01:05", "61:05"}, {7'265'400, "2:01:05", "121:05"}};
  for (const Case& c : cases) {
    EXPECT_EQ(previewClockText(c.ms), c.shown) << c.ms;
    EXPECT_EQ(lrcLookupText(c.ms), c.lookup) << c.ms;
  }
}

class LyricPreviewTest : public testing::Test {
 protected:
  void SetUp() override {
    // Five lines, one of them past the hour; the first starts half a second in, and no line starts
    // at 00:03.
    test::writeFile(dir / "a.lrc",
                    "[00:00.50]early\n[00:02.00]second line\n[00:05.00]far right\n"
                    "[01:05.00]first hour\n[61:05.00]second hour\n");
    path = dir.qpath() + "/a.lrc";
  }
  test::ScratchDir dir;
  QString path;
  Project project;
  LyricPreview preview;
};

TEST_F(LyricPreviewTest, TheLineOfTheSecondStandsWhereTheAlbumPutsIt) {
  addLyricRow(project, path, "youbian", "shangmian");
  preview.choose(project.ListView_daoru_LRC, 0);
  ScriptedPlayback music(4'000'000);
  music.open("song.mp3");
  music.play();

  // At position 0 the lookup text is 00:00, which matches the line stamped 00:00.50 because lines
  // are found by their whole second.
  preview.update(music.positionMs());
  EXPECT_EQ(preview.label().text(), "early") << "a line inside the first second shows at 00:00";
  // 2400 ms reads as 00:02, the stamp of the second line.
  music.advance(2'400);
  preview.update(music.positionMs());
  const OverlayLabel& label = preview.label();
  EXPECT_EQ(label.text(), "second line");
  EXPECT_EQ(label.font(), fontAtPoints("黑体", 13, true)) << "size 10 × 679 div 513";
  // The expected position keeps the label's right edge 10 pixels inside the 679-wide preview and
  // its top 10 pixels down.
  EXPECT_EQ(label.pos(), QPoint(679 - label.size().width() - 10, 10));
  music.advance(1'000);  // 00:03 has no line: the last one stays
  // At 3400 ms the lookup reads 00:03, which matches no line, so update reports false and the
  // label keeps its previous text.
  EXPECT_FALSE(preview.update(music.positionMs()));
  EXPECT_EQ(label.text(), "second line");
}

TEST_F(LyricPreviewTest, TheSecondHourFindsItsOwnLines) {
  addLyricRow(project, path);
  preview.choose(project.ListView_daoru_LRC, 0);
  // 65'300 ms looks up 01:05 and 3'665'300 ms looks up 61:05, so each hour reaches its own stamp
  // instead of the second hour wrapping back to the first.
  preview.update(65'300);
  EXPECT_EQ(preview.label().text(), "first hour");
  preview.update(3'665'300);
  EXPECT_EQ(preview.label().text(), "second hour");
}

TEST_F(LyricPreviewTest, TheStyleIsTheShownLyricsEvenAfterItsRowIsDeleted) {
  addLyricRow(project, path);
  addLyricRow(project, path, "zuobian", "shangmian");
  // Row 1 is chosen and then the table is emptied; the label still lands at (10, 10), so the style
  // is held by the preview from the moment of choosing, not read back from the table.
  preview.choose(project.ListView_daoru_LRC, 1);
  project.ListView_daoru_LRC.clear();
  preview.update(2'000);
  EXPECT_EQ(preview.label().pos(), QPoint(10, 10));
  EXPECT_EQ(preview.style().hAlign, "zuobian");
}

TEST_F(LyricPreviewTest, AnUnreadableLyricNamesItsFileAndKeepsTheChoiceBefore) {
  addLyricRow(project, path);
  addLyricRow(project, dir.qpath() + "/missing.lrc");
  // Row 1 names a file that was never written, so choosing it throws an Error naming the file,
  // while the earlier choice of row 0 stays in force and the update at 2000 ms still finds the
  // second line.
  preview.choose(project.ListView_daoru_LRC, 0);
  try {
    preview.choose(project.ListView_daoru_LRC, 1);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("missing.lrc")) << e.message().toStdString();
  }
  preview.update(2'000);
  EXPECT_EQ(preview.label().text(), "second line");
}

// Time passes only through advance and only while playing: the 2000 ms advanced while paused leave
// the position at 3250, and 750 more after resuming give 4000.
TEST(ScriptedPlaybackTest, PauseResumesWhereItStoodStopStartsAgain) {
  ScriptedPlayback music(10'000);
  music.open("a.mp3");
  music.play();
  music.advance(3'250);
  music.pause();
  music.advance(2'000);
  EXPECT_EQ(music.positionMs(), 3'250);
  music.play();
  music.advance(750);
  EXPECT_EQ(music.positionMs(), 4'000);
  music.stop();
  EXPECT_EQ(music.positionMs(), 0);
  music.play();
  // Advancing 20'000 ms on a 10'000 ms length ends the playback and stops it; a later play starts
  // again from 0.
  music.advance(20'000);
  EXPECT_TRUE(music.ended());
  EXPECT_FALSE(music.playing());
  music.play();
  EXPECT_EQ(music.positionMs(), 0) << "play after the end starts from the beginning";
}

class KaraokePreviewTest : public testing::Test {
 protected:
  void SetUp() override {
    // Line one runs from 2000 to 3200 ms with four 300 ms units, 1200 ms in all; line two runs
    // from 4000 to 5000 ms with two 500 ms units.
    test::writeFile(dir / "k.ksc",
                    "karaoke.add('00:02.000', '00:03.200', 'ABCD', '300,300,300,300');\n"
                    "karaoke.add('00:04.000', '00:05.000', 'EF', '500,500');\n");
    appendKaraokeRow(project.suiListView_ksc, dir.qpath() + "/k.ksc");
    preview.load(project.suiListView_ksc, 0);
  }
  const OverlayLabel& label(KaraokeLabelId id) { return preview.label(id); }
  test::ScratchDir dir;
  Project project;
  KaraokePreview preview;
};

TEST_F(KaraokePreviewTest, SlotsAppearOneSecondBeforeTheirLines) {
  // Line one starts at 2000 ms, so its slot A1 appears at 1000 but not at 900; line two starts at
  // 4000, so slot B1 appears at 3000.
  preview.update(900);
  EXPECT_FALSE(label(KaraokeLabelId::A1).visible());
  preview.update(1'000);
  EXPECT_TRUE(label(KaraokeLabelId::A1).visible());
  EXPECT_EQ(label(KaraokeLabelId::A1).pos(), QPoint(75, 338));
  EXPECT_FALSE(label(KaraokeLabelId::A2).visible()) << "the fill waits for the line's start";
  EXPECT_FALSE(label(KaraokeLabelId::B1).visible());
  preview.update(3'000);
  EXPECT_TRUE(label(KaraokeLabelId::B1).visible());
  // B1 sits 50 pixels below A1 and is right-aligned, its right edge 20 pixels inside the 800-wide
  // picture.
  EXPECT_EQ(label(KaraokeLabelId::B1).pos().y(), 388);
  EXPECT_EQ(label(KaraokeLabelId::B1).pos().x() + label(KaraokeLabelId::B1).size().width(),
            800 - 20);
}

TEST_F(KaraokePreviewTest, TheFillReachesEachUnitsEndAtItsTimeWhateverTheTimerRate) {
  // fillUnits(0) gives line one's units with their cumulative widths, the widths the fill label A2
  // should have reached at the end of each unit.
  const std::vector<FillUnit> units = preview.timing().fillUnits(0);
  ASSERT_EQ(units.size(), 4u);
  // Polled every 37 ms, as a busy window might: the fill still follows the music.
  ScriptedPlayback music(10'000);
  music.open("a.mp3");
  music.play();
  for (int unit = 0; unit < 4; ++unit) {
    // Unit k ends at 2000 + 300 × (k + 1), so at 2300, 2600, 2900 and 3200 ms.
    const long long end = 2'000 + 300LL * (unit + 1);
    // Steps of 37 ms stop short of the end: for 2300 the last step lands on 2294 (62 × 37), and
    // the update at end then checks the fill exactly. The next unit's first step, at 2331, is
    // already past 2300, so the preview never sees time go backwards.
    while (music.positionMs() + 37 <= end) {
      music.advance(37);
      preview.update(music.positionMs());
    }
    preview.update(end);
    const int width = label(KaraokeLabelId::A2).size().width();
    if (unit < 3) {
      EXPECT_EQ(width, units[unit].cumulativeWidth) << "unit " << unit;
    } else {  // the last unit goes on over the trailing blanks, never past the line
      EXPECT_GE(width, units[unit].cumulativeWidth);
      EXPECT_LE(width, label(KaraokeLabelId::A1).size().width());
    }
  }
}

TEST(KaraokePreviewHours, TheSecondHourShowsItsOwnLines) {
  test::ScratchDir dir;
  // The second line is stamped 61:05, so slot B1 must stay hidden at 64'000 ms and appear one
  // second ahead of 3'665'000, at 3'664'000.
  test::writeFile(dir / "long.ksc",
                  "karaoke.add('01:05.000', '01:06.000', 'first hour', '500,500');\n"
                  "karaoke.add('61:05.000', '61:06.000', 'second hour', '500,500');\n");
  Project project;
  appendKaraokeRow(project.suiListView_ksc, dir.qpath() + "/long.ksc");
  KaraokePreview preview;
  preview.load(project.suiListView_ksc, 0);
  preview.update(64'000);
  EXPECT_EQ(preview.label(KaraokeLabelId::A1).text().trimmed(), "first hour");
  EXPECT_FALSE(preview.label(KaraokeLabelId::B1).visible()) << "the second hour waits for it";
  preview.update(3'664'000);
  EXPECT_TRUE(preview.label(KaraokeLabelId::B1).visible());
  EXPECT_EQ(preview.label(KaraokeLabelId::B1).text().trimmed(), "second hour");
  // Half a second into the second line, its fill label B2 has started to grow.
  preview.update(3'665'500);
  EXPECT_GT(preview.label(KaraokeLabelId::B2).size().width(), 0) << "its fill runs in its time";
}

TEST_F(KaraokePreviewTest, GoingBackStartsTheSongAfresh) {
  // Going back to 0 hides the slots; a second pass to 2500 must give the same fill width as a
  // freshly loaded preview updated once at 2500, so nothing from the first pass carries over.
  preview.update(2'500);
  EXPECT_GT(label(KaraokeLabelId::A2).size().width(), 0);
  preview.update(0);
  EXPECT_FALSE(label(KaraokeLabelId::A1).visible());
  preview.update(2'500);
  const int again = label(KaraokeLabelId::A2).size().width();
  KaraokePreview fresh;
  fresh.load(project.suiListView_ksc, 0);
  fresh.update(2'500);
  EXPECT_EQ(again, fresh.label(KaraokeLabelId::A2).size().width());
}

// A label drawn on the spot, to compare prepared pictures with.
QImage drawnNow(const LabelLook& look) {
  OverlayLabel label;
  label.setFont(look.font);
  label.setColor(look.color);
  label.setText(look.text);
  return label.picture();
}

// The same text drawn on another thread: Qt rasterises small glyphs there by another road,
// which moves a few edge pixels by a few levels.
testing::AssertionResult looksTheSame(const QImage& a, const QImage& b) {
  // Sizes are compared first, so the pixel loop reads only coordinates that lie inside both
  // images.
  if (a.size() != b.size())
    return testing::AssertionFailure() << "sizes differ: " << a.width() << "x" << a.height()
                                       << " and " << b.width() << "x" << b.height();
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      // Red, green, blue and alpha may each differ by at most 8 levels; the first pixel beyond
      // that fails with its coordinates and the difference.
      for (int d :
           {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)})
        if (std::abs(d) > 8)
          return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs by " << d;
    }
  return testing::AssertionSuccess();
}

TEST(PreparedLabelsTest, PicturesDrawnAheadAreTheLabelsOwnAndOnlyForTheLooksAskedFor) {
  // The first two looks share text and font and differ only in colour, so a lookup has to tell
  // them apart by colour.
  const QFont big = fontAtPoints("微软雅黑", 40, true);
  const std::vector<LabelLook> looks = {{"第一行歌词     ", big, Qt::white},
                                        {"第一行歌词     ", big, QColor(255, 128, 0)},
                                        {"second line", fontAtPoints("宋体", 18), Qt::yellow}};
  PreparedLabels prepared(looks);
  // The finds run after waitUntilDrawn, so each look that was asked for is expected to be there.
  prepared.waitUntilDrawn();
  for (const LabelLook& look : looks) {
    const std::optional<OverlayLabel> found = prepared.find(look.text, look.font, look.color);
    ASSERT_TRUE(found) << look.text.toStdString();
    EXPECT_TRUE(looksTheSame(found->picture(), drawnNow(look))) << look.text.toStdString();
  }
  // Lookups miss for a colour, a point size or a text that is not in the list, even when the other
  // two parts match.
  EXPECT_FALSE(prepared.find("第一行歌词     ", big, Qt::red)) << "another colour";
  EXPECT_FALSE(prepared.find("第一行歌词     ", fontAtPoints("微软雅黑", 41, true), Qt::white));
  EXPECT_FALSE(prepared.find("never asked", big, Qt::white));
}

TEST(PreparedLabelsTest, LeavingWhileTheWorkerDrawsStopsItPromptly) {
  std::vector<LabelLook> looks;
  // Two thousand looks at 60 points give the worker far more than 5 seconds of drawing, as the
  // message below states.
  for (int i = 0; i < 2000; ++i)
    looks.push_back({QString("第%1行歌词").arg(i), fontAtPoints("微软雅黑", 60), Qt::white});
  const auto start = std::chrono::steady_clock::now();
  { PreparedLabels prepared(looks); }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5))
      << "2000 lines take about a minute to draw";
}

TEST_F(KaraokePreviewTest, ShownLinesUseThePicturesDrawnAheadInTheirColours) {
  ASSERT_NE(preview.preparedLabels(), nullptr);
  preview.preparedLabels()->waitUntilDrawn();
  preview.update(2'500);  // line 1 wiping in slot A, line 2 not yet shown
  const OverlayLabel& base = label(KaraokeLabelId::A1);
  const OverlayLabel& fill = label(KaraokeLabelId::A2);
  const std::optional<OverlayLabel> ahead =
      preview.preparedLabels()->find(base.text(), base.font(), base.color());
  ASSERT_TRUE(ahead);
  // Equal cacheKey values mean the shown label's QImage shares the prepared picture's data; Qt
  // gives copies of one image the same key, and a fresh drawing would get a new one.
  EXPECT_EQ(base.picture().cacheKey(), ahead->picture().cacheKey())
      << "the line's appearance copies the picture instead of drawing it";
  // The fill uses a colour of its own, and both the fill and the base must look like a fresh
  // drawing of the same text, font and colour.
  EXPECT_NE(base.color(), fill.color());
  EXPECT_TRUE(looksTheSame(fill.picture(), drawnNow({fill.text(), fill.font(), fill.color()})));
  EXPECT_TRUE(looksTheSame(base.picture(), drawnNow({base.text(), base.font(), base.color()})));
}

TEST_F(LyricPreviewTest, ShownLinesUseThePicturesDrawnAhead) {
  addLyricRow(project, path);
  preview.choose(project.ListView_daoru_LRC, 0);
  ASSERT_NE(preview.preparedLabels(), nullptr);
  preview.preparedLabels()->waitUntilDrawn();
  preview.update(2'400);
  const OverlayLabel& label = preview.label();
  ASSERT_EQ(label.text(), "second line");
  const std::optional<OverlayLabel> ahead =
      preview.preparedLabels()->find(label.text(), label.font(), label.color());
  ASSERT_TRUE(ahead);
  // The lyric preview's line shown at 2400 ms must likewise share the prepared picture and still
  // look like a fresh drawing.
  EXPECT_EQ(label.picture().cacheKey(), ahead->picture().cacheKey());
  EXPECT_TRUE(looksTheSame(label.picture(), drawnNow({label.text(), label.font(), label.color()})));
}

}  // namespace
}  // namespace solvane
