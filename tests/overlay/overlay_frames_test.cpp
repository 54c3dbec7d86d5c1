// The overlay driven frame by frame as the render driver drives it: lyric and karaoke
// clocks per song, the 24-frame karaoke offset, slots A and B, text effects started by the
// album clock, the lyric-type choice, and real pixels of a composited frame.
#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

#include "lyrics/lyric_words.h"
#include "model/columns.h"
#include "model/frame_clock.h"
#include "model/project.h"
#include "model/text_codec.h"
#include "overlay/frame_overlay.h"
#include "support/overlay_album.h"
#include "support/overlay_fixtures.h"

namespace solvane {
namespace {

using test::countColour;
using test::grey;
using test::kscLine;
using test::OverlayAlbum;

// --- Lyrics ---------------------------------------------------------------------------

TEST(LyricOverlay, SecondSongCountsItsLyricTimesFromThe51stStep) {
  OverlayAlbum album;
  // addSong takes the song's length in frames and then its LRC text; this first song is 50 frames
  // long.
  album.addSong(50, QStringLiteral("[00:01.00]第一首\n"));
  album.addSong(250, QStringLiteral("[00:01.00]第二首\n[00:03.00]尾声\n"));
  album.start();
  LyricOverlay& lyrics = album.overlay().lyrics();
  EXPECT_EQ(lyrics.Edit_lrc_kaiguan, "kaishi");

  // 24 frames bring the lyric clock to step 24, still short of 00:01, which at 25 frames a second
  // is step 25.
  album.frames(24);
  EXPECT_EQ(album.panel().Label_LRC.text(), "");
  album.frame();  // lyric step 25: 00:01
  EXPECT_EQ(album.panel().Label_LRC.text(), "第一首");
  album.frames(24);
  // Edit_shijian_lrc holds the lyric step as decimal text.
  EXPECT_EQ(lyrics.Edit_shijian_lrc, "49");
  album.frame();  // step 50: the song's length; the clock restarts on the next song
  EXPECT_EQ(lyrics.Edit_shijian_lrc, "0");
  // Edit_shijian_lrc_num moves to 1 for the second song, and the old line is cleared at the
  // change.
  EXPECT_EQ(lyrics.Edit_shijian_lrc_num, "1");
  EXPECT_EQ(album.panel().Label_LRC.text(), "");
  album.frames(24);  // steps 51 … 74: 00:00
  EXPECT_EQ(album.panel().Label_LRC.text(), "");
  album.frame();  // step 75: 25 frames into the second song
  EXPECT_EQ(lyrics.Edit_shijian_lrc_0, "00:01");
  EXPECT_EQ(album.panel().Label_LRC.text(), "第二首");
  // The second line is at 00:03, step 75 of the song: these 49 frames reach step 74 and the next
  // frame shows it.
  album.frames(49);
  EXPECT_EQ(album.panel().Label_LRC.text(), "第二首") << "the line stays until the next one";
  album.frame();
  EXPECT_EQ(album.panel().Label_LRC.text(), "尾声");
}

TEST(LyricOverlay, TheLineIsStyledAndPlacedOnTheCanvas) {
  OverlayAlbum album;
  album.addSong(250, QStringLiteral("[00:01.00]月亮代表我的心\n"));
  album.start();
  album.frames(25);
  const OverlayLabel& label = album.panel().Label_LRC;
  EXPECT_TRUE(label.visible());
  EXPECT_TRUE(label.font().bold());
  // Centred at the bottom with a 10-pixel margin, sized to its text.
  EXPECT_EQ(label.pos().x(), (kCanvasWidth - label.size().width()) / 2);
  EXPECT_EQ(label.pos().y(), kCanvasHeight - label.size().height() - 10);
  // The label is sized exactly to its text, so the centring above uses the text width.
  EXPECT_EQ(label.size(), label.textSize());
}

TEST(LyricOverlay, ASongWithoutLyricStopsTheLyricsForTheRestOfTheAlbum) {
  OverlayAlbum album;
  album.addSong(50, QStringLiteral("[00:01.00]只有一首\n"));
  album.addSong(100, QString());  // no lyric row for the second song
  album.start();
  album.frames(50);
  // With no lyric row for the second song, the switch moves to tingzhi1 at the song change, frame
  // 50.
  EXPECT_EQ(album.overlay().lyrics().Edit_lrc_kaiguan, "tingzhi1");
  EXPECT_EQ(album.panel().Label_LRC.text(), "");
  album.frames(60);
  // 60 more frames still read 0, so the clock stopped at the reset instead of running on.
  EXPECT_EQ(album.overlay().lyrics().Edit_shijian_lrc, "0") << "the clock no longer runs";
  EXPECT_EQ(album.panel().Label_LRC.text(), "");
}

TEST(LyricOverlay, KaraokeOnlyDrawsNoLrcLineWhileTheLyricClockRuns) {
  OverlayAlbum album;
  album.addSong(250, QStringLiteral("[00:01.00]不该出现\n"),
                kscLine("00:02.000", "00:04.000", "卡拉", "500,500"));
  // With karaoke only, the lyric clock still counts, as Edit_shijian_lrc shows, but its line is
  // never drawn.
  album.project.Edit1_shiyong_lrc_or_ksc = LyricChoice::Ksc;
  album.start();
  album.frames(30);
  EXPECT_EQ(album.overlay().lyrics().Edit_shijian_lrc, "30");
  EXPECT_EQ(album.panel().Label_LRC.text(), "");
  EXPECT_EQ(album.panel().Label_ksc_A1.text().trimmed(), "卡拉");
}

TEST(LyricOverlay, AnUnreadableLyricIsReportedAndTheAlbumGoesOn) {
  OverlayAlbum album;
  album.addSong(250, QStringLiteral("[00:01.00]x\n"));
  // Points the lyric row at a missing file, so reading it fails when the album starts.
  album.project.ListView_daoru_LRC.setCell(0, lyric_col::path, "/no/such/file.lrc");
  album.start();
  album.frames(30);
  EXPECT_EQ(album.panel().Label_LRC.text(), "");
  // The failure becomes one entry in problems() naming the file instead of stopping the album.
  ASSERT_EQ(album.overlay().problems().size(), 1);
  EXPECT_TRUE(album.overlay().problems()[0].contains("file.lrc"));
}

TEST(LyricGate, FollowsTheTablesAndTheLyricTypeChoice) {
  const struct {
    bool music, lrc, ksc;
    LyricChoice choice;
    bool lyricOpen, karaokeOpen;
  } cases[] = {
      {true, true, false, LyricChoice::Ksc, true, false},  // no karaoke rows: LRC regardless
      {true, true, true, LyricChoice::Lrc, true, false},
      {true, true, true, LyricChoice::Ksc, false, true},
      {true, true, true, LyricChoice::Both, true, true},
      {false, true, true, LyricChoice::Both, false, false},
      {true, false, true, LyricChoice::Both, false, true},
  };
  // Each case builds a Project with only the named tables filled and checks both gates: with no
  // music neither opens, and with no LRC rows only karaoke can.
  for (const auto& c : cases) {
    Project p;
    if (c.music) p.ListView_daoru_yinyue.append({"1"});
    if (c.lrc) p.ListView_daoru_LRC.append({"1"});
    if (c.ksc) p.suiListView_ksc.append({"1"});
    p.Edit1_shiyong_lrc_or_ksc = c.choice;
    EXPECT_EQ(LyricGateOpen(p), c.lyricOpen) << static_cast<int>(c.choice);
    EXPECT_EQ(KaraokeGateOpen(p), c.karaokeOpen) << static_cast<int>(c.choice);
  }
}

TEST(BoundLyric, TheLastRowWithTheSongsKeyOrRowZero) {
  Project p;
  // Column 6 of each music row holds the key that lyric rows match in their fifth cell.
  p.ListView_daoru_yinyue.append({"1", "a", ".mp3", "/a", "", "50", "k1", "x"});
  p.ListView_daoru_yinyue.append({"2", "b", ".mp3", "/b", "", "50", "wu", "wu"});
  p.ListView_daoru_yinyue.append({"3", "c", ".mp3", "/c", "", "50", "k9", "x"});
  for (const char* key : {"k2", "k1", "wu", "k1", "wu"})
    p.ListView_daoru_LRC.append({"", "", "", "", key});
  // k1 appears at lyric rows 1 and 3; the last match wins, so 3.
  EXPECT_EQ(BoundLyricRow(p, 0), 3);
  EXPECT_EQ(BoundLyricRow(p, 1), 4) << "an unbound song finds the last unbound lyric";
  // No lyric row carries k9, so the song falls back to row 0.
  EXPECT_EQ(BoundLyricRow(p, 2), 0);
}

// --- Karaoke --------------------------------------------------------------------------

TEST(KaraokeOverlay, LinesTakeSlotsAThenBAndSlotBEnds20PixelsFromTheRight) {
  OverlayAlbum album;
  // A line shows one second before its first time and starts its wipe at that time; the last
  // string gives the unit durations in milliseconds.
  album.addSong(500, QString(),
                kscLine("00:02.000", "00:03.000", "第一行", "300,300,400") +
                    kscLine("00:03.000", "00:04.000", "第二行", "300,300,400") +
                    kscLine("00:04.000", "00:05.000", "第三行", "300,300,400"));
  album.start();
  OverlayPanel& panel = album.panel();
  album.frames(24);
  EXPECT_EQ(panel.Label_ksc_A1.text(), "");
  album.frame();  // 00:01: the first line appears in slot A
  // The line text carries five trailing spaces, which is why the fill test below lets the blanks
  // stay uncovered.
  EXPECT_EQ(panel.Label_ksc_A1.text(), QStringLiteral("第一行     "));
  EXPECT_TRUE(panel.Label_ksc_A1.visible());
  // Slot positions are given on an 800 by 450 layout and scaled to the 1920 by 1080 canvas:
  // 75*1920/800 = 180 and 338*1080/450 = 811 after integer division.
  EXPECT_EQ(panel.Label_ksc_A1.pos(), QPoint(75 * 1920 / 800, 338 * 1080 / 450));
  // The fill label stays zero wide until the line's wipe starts.
  EXPECT_EQ(panel.Label_ksc_A2.size().width(), 0);
  album.frames(25);  // 00:02: the second line appears in slot B, the first starts its wipe
  EXPECT_EQ(panel.Label_ksc_B1.text(), QStringLiteral("第二行     "));
  // Slot B is right-aligned, its right edge 20 pixels in from 1920.
  EXPECT_EQ(panel.Label_ksc_B1.pos().x() + panel.Label_ksc_B1.size().width(), 1920 - 20);
  EXPECT_EQ(panel.Label_ksc_B1.pos().y(), 388 * 1080 / 450);
  EXPECT_TRUE(panel.Label_ksc_A2.visible());
  EXPECT_GT(panel.Label_ksc_A2.size().width(), 0);
  // Lines alternate slots, so the third goes back to A.
  album.frames(25);  // 00:03: the third line takes slot A again
  EXPECT_EQ(panel.Label_ksc_A1.text(), QStringLiteral("第三行     "));
  album.frames(25 * 3);  // 00:06: hide time of the last line
  EXPECT_EQ(panel.Label_ksc_A1.text(), "");
  EXPECT_EQ(panel.Label_ksc_B1.text(), "");
}

TEST(KaraokeOverlay, TheNextSongsKaraokeClockStarts24FramesLater) {
  OverlayAlbum album;
  album.addSong(50, QStringLiteral("[00:01.00]甲\n"),
                kscLine("00:01.000", "00:01.500", "甲", "500"));
  album.addSong(500, QStringLiteral("[00:01.00]乙\n"),
                kscLine("00:02.000", "00:03.000", "乙", "1000"));
  album.start();
  KaraokeOverlay& karaoke = album.overlay().karaoke();
  album.frames(50);
  // At the song change Edit_ksc_zhen_leijia is set to -24, so the second song's karaoke frame
  // count reaches 0 only 24 frames into that song.
  EXPECT_EQ(karaoke.Edit_ksc_xuhao_leijia, "2");
  EXPECT_EQ(karaoke.Edit_ksc_zhen_leijia, "-24");
  album.frames(25);  // frame 75: the lyric of the second song is at 00:01 ...
  EXPECT_EQ(album.panel().Label_LRC.text(), "乙");
  EXPECT_EQ(karaoke.Edit_ksc_shijian, "00:00");
  EXPECT_EQ(album.panel().Label_ksc_A1.text(), "");
  album.frames(23);
  EXPECT_EQ(album.panel().Label_ksc_A1.text(), "");
  album.frame();  // ... and its karaoke line (appear 00:01) 24 frames later, at frame 99
  // -24 plus the 49 frames since gives 25, one second on the karaoke clock, when the line shows.
  EXPECT_EQ(karaoke.Edit_ksc_zhen_leijia, "25");
  EXPECT_EQ(album.panel().Label_ksc_A1.text(), QStringLiteral("乙     "));
}

TEST(KaraokeOverlay, TheFillGrowsFrameByFrameToTheWholeLine) {
  OverlayAlbum album;
  album.addSong(500, QString(), kscLine("00:02.000", "00:04.000", "我的心", "400,400,400"));
  album.start();
  // 49 frames leave the album one frame short of 00:02, when the wipe begins.
  album.frames(49);
  const OverlayLabel& fill = album.panel().Label_ksc_A2;
  const OverlayLabel& base = album.panel().Label_ksc_A1;
  int previous = 0;
  for (int f = 0; f < 40; ++f) {
    album.frame();
    // The fill never shrinks from one frame to the next.
    EXPECT_GE(fill.size().width(), previous);
    previous = fill.size().width();
  }
  // The three 400 ms units take 30 frames, so within these 40 frames the wipe covers the glyphs,
  // which is more than half the label including its trailing blanks.
  EXPECT_GT(previous, base.size().width() / 2);
  album.frames(20);
  // Once the last unit's time is up every glyph is covered; the trailing blanks may not be.
  const KaraokeStage& stage = album.overlay().karaoke().stage();
  // 20 more frames are well past the last unit, so the wipe has ended.
  EXPECT_FALSE(stage.wiping());
  // Measured with the stage's own font, so the width compares with what the label draws.
  EXPECT_GE(fill.size().width(),
            QFontMetrics(stage.measureFont()).horizontalAdvance(QStringLiteral("我的心")));
  EXPECT_LE(fill.size().width(), base.size().width());
}

// --- Text effects -------------------------------------------------------------------

TEST(TextEffectOverlay, AppearsWhenTheAlbumClockFirstReadsItsStartAndMovesEachFrame) {
  const struct {
    QLatin1String motion;
    int dx, dy;
  } cases[] = {{motion::congzuoxiangyou, 3, 0}, {motion::zuoshangxiangyouxia, 3, 2}};
  // The first motion moves 3 pixels right each frame, the second 3 right and 2 down.
  for (const auto& c : cases) {
    OverlayAlbum album;
    album.addText("00:03", c.motion, "cuti");
    album.start();
    const OverlayLabel& label = album.panel().textEffectLabel(0);
    EXPECT_TRUE(label.font().bold()) << "the style chosen in the window shows in the album";
    const QSize size = label.size();
    // 74 frames leave the clock just short of 00:03, which is frame 75 at 25 frames a second.
    album.frames(74);
    EXPECT_FALSE(label.visible());
    // The effect's row state in ListView_Label switches from tingzhi to qidong when the effect
    // starts.
    EXPECT_EQ(album.project.ListView_Label.cell(0, label_col::state), "tingzhi");
    album.frame();  // frame 75: the clock first reads 00:03
    EXPECT_TRUE(label.visible());
    EXPECT_EQ(album.project.ListView_Label.cell(0, label_col::state), "qidong");
    // The label starts just off the left edge, at y 300 for the level motion and just above the
    // top for the diagonal one, and makes its first move in the frame it appears.
    const QPoint start(-size.width(), c.dy == 0 ? 300 : -size.height());
    EXPECT_EQ(label.pos(), start + QPoint(c.dx, c.dy)) << c.motion.data();
    album.frames(10);
    // Ten more frames make 11 steps in all from the start point.
    EXPECT_EQ(label.pos(), start + 11 * QPoint(c.dx, c.dy)) << c.motion.data();
  }
}

TEST(TextEffectOverlay, HiddenAroundAMovieChangeAndShownAgainWhileMoving) {
  OverlayAlbum album;
  album.addText("00:00", motion::congzuoxiangyou);
  album.addText("00:09", motion::congzuoxiangyou);
  album.start();
  // 30 frames start the first effect, at 00:00, but not the second, at 00:09.
  album.frames(30);
  album.overlay().HideOverlays();
  EXPECT_FALSE(album.panel().textEffectLabel(0).visible());
  QImage bare = grey(kCanvasWidth, kCanvasHeight, 90);
  album.overlay().composite(bare);
  // With the overlays hidden, compositing leaves the frame unchanged.
  EXPECT_EQ(bare, grey(kCanvasWidth, kCanvasHeight, 90));
  album.overlay().ShowOverlays();
  EXPECT_TRUE(album.panel().textEffectLabel(0).visible());
  // Showing again brings back only effects already started; the 00:09 one stays hidden.
  EXPECT_FALSE(album.panel().textEffectLabel(1).visible());
}

// --- Pixels of a composited frame ---------------------------------------------------

TEST(OverlayPixels, LyricColourInTheLyricBoxAndFillColourOnlyLeftOfTheWipe) {
  OverlayAlbum album;
  album.addSong(500, QStringLiteral("[00:01.00]月亮代表我的心\n"),
                kscLine("00:02.000", "00:04.000", "我的心", "600,600,600"));
  album.start();
  album.frames(60);  // lyric shown, karaoke wipe 10 frames in
  QImage frame = grey(kCanvasWidth, kCanvasHeight, 128);
  album.overlay().composite(frame);

  const OverlayLabel& lyric = album.panel().Label_LRC;
  // countColour counts pixels matching the given colour; more than 300 yellow ones fall inside the
  // lyric label's box.
  EXPECT_GT(countColour(frame, QRect(lyric.pos(), lyric.size()), qRgb(255, 255, 0), 10), 300);

  const OverlayLabel& base = album.panel().Label_ksc_A1;
  const OverlayLabel& fill = album.panel().Label_ksc_A2;
  const int wipe = fill.size().width();
  ASSERT_GT(wipe, 10);
  // The wipe must be partway, so both regions tested below are non-empty.
  ASSERT_LT(wipe, base.size().width() / 2);
  const QRect left(base.pos(), QSize(wipe, base.size().height()));
  const QRect right(base.pos() + QPoint(wipe, 0),
                    QSize(base.size().width() - wipe, base.size().height()));
  EXPECT_GT(countColour(frame, left, qRgb(0, 0, 255), 10), 50);
  // Right of the wipe no pixel matches the fill blue even with the looser last argument of 60,
  // while the white base text still shows there.
  EXPECT_EQ(countColour(frame, right, qRgb(0, 0, 255), 60), 0);
  EXPECT_GT(countColour(frame, right, qRgb(255, 255, 255), 10), 300);
}

}  // namespace
}  // namespace solvane
