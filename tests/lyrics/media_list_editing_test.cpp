// Deleting and swapping music and lyric rows on really imported files: thumbnail files
// follow their rows, the other table's bindings and markers follow the keys, and the
// album-length rule returns to the photographs whenever the music is gone.
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "lyrics/binding.h"
#include "lyrics/lyric_styles.h"
#include "lyrics/lyric_words.h"
#include "lyrics/media_import.h"
#include "lyrics/media_list_editing.h"
#include "lyrics/pane_tips.h"
#include "model/columns.h"
#include "model/error.h"
#include "model/sentinels.h"
#include "support/fixtures.h"
#include "support/lyrics_fixtures.h"
#include "support/media_fixtures.h"

namespace solvane {
namespace {

using test::ScratchDir;
using test::toQString;

// Each test gets a scratch folder, used as both workspace paths, and an empty Project. Every test
// imports real files, so thumbnail files exist on disk and their moves can be checked byte for
// byte.
class MediaListEditingTest : public ::testing::Test {
 protected:
  ScratchDir work;
  Workspace workspace{work.qpath(), work.qpath()};
  Project p;

  // Imports songs s1 … sN and lyrics l1 … lM (paired by position as an import pairs them).
  void importMedia(int songs, int lyricFiles) {
    QStringList music, lyrics;
    for (int i = 1; i <= songs; ++i) {
      const auto path = work / ("s" + std::to_string(i) + ".mp3");
      // Each song is one second of mono tone; the last argument differs for each song.
      test::makeToneMp3(path, 1.0, 22050, 1, 300.0 + 100 * i);
      music << toQString(path);
    }
    for (int i = 1; i <= lyricFiles; ++i) {
      const auto path = work / ("l" + std::to_string(i) + ".lrc");
      // One timed line is enough for a lyric file to import.
      test::writeFile(path, "[00:00.00]line\n");
      lyrics << toQString(path);
    }
    // Music is imported first. The lyric import then pairs lyric i with song i for as many rows as
    // both lists have.
    if (!music.isEmpty()) ASSERT_TRUE(ImportMusicFiles(p, workspace, music).messages.isEmpty());
    if (!lyrics.isEmpty()) ASSERT_TRUE(ImportLyricFiles(p, workspace, lyrics).messages.isEmpty());
  }
  // A missing or unreadable file reads as an empty array. A thumbnail that should have vanished
  // then compares unequal to any drawn one instead of throwing.
  static QByteArray bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Collects the thumbnail bytes of rows 0 to n - 1 in order. Comparing these lists shows where
  // each file went after an edit.
  QList<QByteArray> musicThumbs(int n) const {
    QList<QByteArray> all;
    for (int i = 0; i < n; ++i) all << bytes(musicThumbnailPath(workspace, i));
    return all;
  }
  QList<QByteArray> lyricThumbs(int n) const {
    QList<QByteArray> all;
    for (int i = 0; i < n; ++i) all << bytes(lyricThumbnailPath(workspace, i));
    return all;
  }
  QString music(int row, int col) const { return p.ListView_daoru_yinyue.cell(row, col); }
  QString lyric(int row, int col) const { return p.ListView_daoru_LRC.cell(row, col); }
  // Column 5 of a music list line and column 4 of a lyric list line hold either the bound name or
  // an unbound marker.
  QString musicShown(int row) const { return p.suiListView_yinyue_liebiao.cell(row, 5); }
  QString lyricShown(int row) const { return p.suiListView_geci_liebiao.cell(row, 4); }
  QStringList column(const Table& t, int col) const {
    QStringList out;
    for (int i = 0; i < t.count(); ++i) out << t.cell(i, col);
    return out;
  }
  // Every music row that shows a lyric name holds a key some lyric row carries: the album
  // draws exactly the bindings the panes show.
  void expectShownBindingsAreReal() const {
    for (int m = 0; m < p.ListView_daoru_yinyue.count(); ++m) {
      if (music(m, music_col::bound_lyric_name) == word::wu) continue;
      bool carried = false;
      for (int g = 0; g < p.ListView_daoru_LRC.count(); ++g)
        carried |= lyric(g, lyric_col::bound_music) == music(m, music_col::bound_lyric);
      EXPECT_TRUE(carried) << "music row " << m << " shows a lyric no lyric row is bound to";
    }
  }
};

TEST_F(MediaListEditingTest, DeletingTheMiddleSongMovesLaterThumbnailsDownAndFreesItsLyric) {
  importMedia(3, 3);
  const QList<QByteArray> before = musicThumbs(3);
  // The two thumbnails must differ, or the shift checked below could pass without any file moving.
  ASSERT_NE(before[0], before[2]);
  // The deleted row is the selected one, and deleting it must clear the selection.
  p.Edit_xiangpian_down_id = 1;

  DeleteMusicRow(p, workspace, 1);
  // The s3 thumbnail moves from index 2 down to index 1, and the file at index 2 is removed. The
  // numbering of the files stays contiguous.
  EXPECT_EQ(musicThumbs(2), (QList<QByteArray>{before[0], before[2]}));
  EXPECT_FALSE(QFileInfo::exists(musicThumbnailPath(workspace, 2)));
  // Sequence cells are renumbered from 1 in both the stored table and the list.
  EXPECT_EQ(column(p.ListView_daoru_yinyue, music_col::seq), (QStringList{"1", "2"}));
  EXPECT_EQ(column(p.ListView_daoru_yinyue, music_col::file_name), (QStringList{"s1", "s3"}));
  EXPECT_EQ(column(p.suiListView_yinyue_liebiao, 0), (QStringList{"1", "2"}));
  EXPECT_EQ(column(p.suiListView_yinyue_liebiao, 1), (QStringList{"s1", "s3"}));
  // This count follows the remaining music rows: 2 here, and 0 once the album test has deleted
  // every song.
  EXPECT_EQ(p.Edit_xianshikuang_pailie_yinyue, 2);
  EXPECT_FALSE(p.Edit_xiangpian_down_id);

  // Lyric 2 lost its song; lyrics 1 and 3 keep theirs.
  EXPECT_EQ(lyric(1, lyric_col::bound_music), word::wu);
  EXPECT_EQ(lyric(1, lyric_col::bound_music_name), word::wu);
  EXPECT_EQ(lyricShown(1), marker::unbound_music);
  // Lyric row 2 keeps its key, which now sits on music row 1 because s3 shifted down.
  EXPECT_EQ(lyric(2, lyric_col::bound_music), music(1, music_col::bound_lyric));
  EXPECT_EQ(lyricShown(2), "s3");
  EXPECT_EQ(musicShown(1), "l3");
  expectShownBindingsAreReal();
}

TEST_F(MediaListEditingTest, DeletingASongThatSharesItsLyricLeavesTheLyricToTheOtherSong) {
  // The import pairs song 1 with lyric 1, and the bind then puts the same key on song 2.
  importMedia(2, 1);
  BindMusicToLyric(p, 1, 0);  // both songs now hold lyric 1's key
  // With two holders, the lyric's name cell holds the count text instead of one song's name.
  ASSERT_EQ(lyric(0, lyric_col::bound_music_name), QStringLiteral("绑定2个音乐"));

  // Deleting one holder keeps the lyric's key, and its name cell falls back to the remaining song,
  // s2.
  DeleteMusicRow(p, workspace, 0);
  ASSERT_EQ(p.ListView_daoru_yinyue.count(), 1);
  EXPECT_EQ(music(0, music_col::bound_lyric), lyric(0, lyric_col::bound_music));
  EXPECT_EQ(music(0, music_col::bound_lyric_name), "l1");
  EXPECT_EQ(lyric(0, lyric_col::bound_music_name), "s2");
  EXPECT_EQ(lyricShown(0), "s2");
  expectShownBindingsAreReal();

  DeleteMusicRow(p, workspace, 0);  // the last holder goes: now the lyric is free
  EXPECT_EQ(lyric(0, lyric_col::bound_music), word::wu);
  EXPECT_EQ(lyricShown(0), marker::unbound_music);
}

// The same checks run twice: once deleting row by row, once through DeleteAllMusic. Each pass
// starts from a fresh Project.
TEST_F(MediaListEditingTest, TheAlbumLengthRuleResetsWhenTheLastSongGoesEitherWay) {
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all ? "delete all" : "one by one");
    p = Project{};
    importMedia(2, 0);
    // The rule and both loop flags are set as if music drives the album's length.
    p.Edit_tongbu_shezhi = LengthRule::Music;
    p.album_loops = LoopOptions{true, true};
    if (all) {
      DeleteAllMusic(p, workspace);
    } else {
      DeleteMusicRow(p, workspace, 1);
      EXPECT_EQ(p.Edit_tongbu_shezhi, LengthRule::Music) << "music is left";
      EXPECT_TRUE(p.album_loops.music_loop);
      DeleteMusicRow(p, workspace, 0);
    }
    EXPECT_TRUE(p.ListView_daoru_yinyue.empty());
    // Once no music rows remain, the rule returns to Photos and both loop flags are off, whichever
    // path emptied the table.
    EXPECT_EQ(p.Edit_tongbu_shezhi, LengthRule::Photos);
    EXPECT_FALSE(p.album_loops.music_loop);
    EXPECT_FALSE(p.album_loops.picture_loop);
    EXPECT_EQ(p.Edit_xianshikuang_pailie_yinyue, 0);
  }
}

TEST_F(MediaListEditingTest, DeletingAllMusicEmptiesItsFolderAndUnbindsEveryLyric) {
  importMedia(3, 2);
  DeleteAllMusic(p, workspace);
  // The folder comes from the path of row 0's thumbnail, which can still be computed with no rows
  // left.
  const QString folder = QFileInfo(musicThumbnailPath(workspace, 0)).absolutePath();
  EXPECT_TRUE(QDir(folder).exists());
  EXPECT_TRUE(QDir(folder).isEmpty());
  // The folder must be emptied in place, with no folder carrying a "_deleted" suffix left beside
  // it.
  EXPECT_FALSE(QFileInfo::exists(folder + "_deleted"));
  EXPECT_TRUE(p.suiListView_yinyue_liebiao.empty());
  EXPECT_TRUE(p.ListView_daoruyinyue_tuodong_linshi.empty());
  // Each lyric row loses its key and shows marker::unbound_lyric.
  for (int g = 0; g < 2; ++g) {
    EXPECT_EQ(lyric(g, lyric_col::bound_music), word::wu);
    EXPECT_EQ(lyricShown(g), marker::unbound_lyric);
  }
  EXPECT_EQ(lyricThumbs(2).size(), 2);  // the other pane keeps its pictures
  EXPECT_FALSE(lyricThumbs(2)[1].isEmpty());
}

TEST_F(MediaListEditingTest, DeletingALyricUnbindsItsSongsAndMovesLyricThumbnails) {
  importMedia(2, 3);
  // Lyric 1's key is then on both songs.
  BindMusicToLyric(p, 1, 0);  // songs 1 and 2 share lyric 1
  const QList<QByteArray> before = lyricThumbs(3);

  // Deleting lyric row 0 unbinds both songs that held its key. The l2 and l3 thumbnails shift down
  // one index.
  DeleteLyricRow(p, workspace, 0);
  EXPECT_EQ(lyricThumbs(2), (QList<QByteArray>{before[1], before[2]}));
  EXPECT_EQ(column(p.ListView_daoru_LRC, lyric_col::file_name), (QStringList{"l2", "l3"}));
  EXPECT_EQ(column(p.suiListView_geci_liebiao, 0), (QStringList{"1", "2"}));
  for (int m = 0; m < 2; ++m) {
    EXPECT_EQ(music(m, music_col::bound_lyric), word::wu);
    EXPECT_EQ(musicShown(m), marker::unbound_lyric);
  }

  // After every lyric is gone, the music rows stay but show marker::unbound_music instead of
  // marker::unbound_lyric.
  DeleteAllLyrics(p, workspace);
  EXPECT_TRUE(p.ListView_daoru_LRC.empty());
  EXPECT_EQ(musicShown(0), marker::unbound_music);
  EXPECT_EQ(p.ListView_daoru_yinyue.count(), 2);
}

TEST_F(MediaListEditingTest, SwappingSongsExchangesRowsThumbnailsAndBindings) {
  importMedia(3, 3);
  const QList<QByteArray> before = musicThumbs(3);
  const QString key0 = music(0, music_col::bound_lyric);
  const QString key2 = music(2, music_col::bound_lyric);

  // Swaps rows 0 and 2 and leaves the middle row where it is.
  SwapMusicRows(p, workspace, 0, 2);
  EXPECT_EQ(musicThumbs(3), (QList<QByteArray>{before[2], before[1], before[0]}));
  EXPECT_EQ(column(p.ListView_daoru_yinyue, music_col::file_name), (QStringList{"s3", "s2", "s1"}));
  // The sequence cells are rewritten so they read 1, 2, 3, rather than travelling with their rows.
  EXPECT_EQ(column(p.ListView_daoru_yinyue, music_col::seq), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(column(p.suiListView_yinyue_liebiao, 0), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(music(0, music_col::bound_lyric), key2);
  EXPECT_EQ(music(2, music_col::bound_lyric), key0);
  EXPECT_EQ(musicShown(0), "l3");  // the bound names move with their rows
  EXPECT_EQ(musicShown(2), "l1");
  EXPECT_EQ(lyric(0, lyric_col::bound_music), key0);  // still bound, now to row 3
  // The swap passes through the name tp_slt_2_000.bmp, and that name must be gone once the swap is
  // done.
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(musicThumbnailPath(workspace, 0)).absolutePath() +
                                 "/tp_slt_2_000.bmp"));
  expectShownBindingsAreReal();
}

TEST_F(MediaListEditingTest, SwappingLyricsCarriesTheirStyles) {
  // Lyrics only, so there are no bindings. The style is written to row 1 before the swap.
  importMedia(0, 2);
  LrcStyle style;
  style.fontSize = 33;
  writeLrcStyle(p, 1, style);
  const QList<QByteArray> before = lyricThumbs(2);
  SwapLyricRows(p, workspace, 1, 0);
  EXPECT_EQ(lyricThumbs(2), (QList<QByteArray>{before[1], before[0]}));
  // The style cells travel with the row. Size 33 is now in row 0 of both the stored table and its
  // list line, where column 6 holds the size.
  EXPECT_EQ(lyric(0, lyric_col::font_size), "33");
  EXPECT_EQ(p.suiListView_geci_liebiao.cell(0, 6), "33");
  EXPECT_EQ(column(p.ListView_daoru_LRC, lyric_col::seq), (QStringList{"1", "2"}));
}

TEST_F(MediaListEditingTest, AnEditThatCannotMoveAThumbnailChangesNothing) {
  importMedia(2, 0);
  // A full copy of the project, to compare against after each failed edit.
  const Project untouched = p;
  const QList<QByteArray> before = musicThumbs(2);
  // A folder squats on the name the swap passes through.
  const QString squatter =
      QFileInfo(musicThumbnailPath(workspace, 0)).absolutePath() + "/tp_slt_2_000.bmp";
  // A folder that is not empty sits where the swap must put a file, so the move fails.
  ASSERT_TRUE(QDir().mkpath(squatter + "/inside"));
  // The swap is all or nothing. It throws Error and leaves the thumbnail bytes, the stored rows
  // and the list lines as they were.
  EXPECT_THROW(SwapMusicRows(p, workspace, 0, 1), Error);
  EXPECT_EQ(musicThumbs(2), before);
  EXPECT_EQ(p.ListView_daoru_yinyue.row(0), untouched.ListView_daoru_yinyue.row(0));
  EXPECT_EQ(p.suiListView_yinyue_liebiao.row(1), untouched.suiListView_yinyue_liebiao.row(1));

  // Row 2 does not exist among two rows. The delete throws, and the row count stays at 2.
  EXPECT_THROW(DeleteMusicRow(p, workspace, 2), Error);
  EXPECT_EQ(p.ListView_daoru_yinyue.count(), 2);
}

// An empty pane gives Nothing, for a single delete or a delete of all. Rows without a selection
// give a message. A selection gives Confirm, carrying the title, the question, the operation word
// and the selected row.
TEST(MediaDeleteChecks, EmptyPaneNoSelectionOrConfirmation) {
  Project p;
  EXPECT_EQ(checkDeleteCommand(p, Pane::Music, false).outcome, BindingCheck::Outcome::Nothing);
  EXPECT_EQ(checkDeleteCommand(p, Pane::Lyric, true).outcome, BindingCheck::Outcome::Nothing);
  p.ListView_daoru_yinyue.append({"1", "a", ".mp3", "/a.mp3", "00:00:01", "25", "wu", "wu"});
  p.suiListView_yinyue_liebiao.append({"1", "a"});
  const BindingCheck none = checkDeleteCommand(p, Pane::Music, false);
  EXPECT_EQ(none.outcome, BindingCheck::Outcome::Message);
  EXPECT_EQ(none.message, QStringLiteral("没有选中音乐文件！"));
  // Selecting row 0 counts as a selection even though its value is zero.
  p.Edit_xiangpian_down_id = 0;
  const BindingCheck one = checkDeleteCommand(p, Pane::Music, false);
  EXPECT_EQ(one.outcome, BindingCheck::Outcome::Confirm);
  EXPECT_EQ(one.title, QStringLiteral("删除音乐"));
  EXPECT_EQ(one.question, QStringLiteral("确定删除这个音乐文件吗？"));
  EXPECT_EQ(one.operation, word::dan_ge_shang_chu);
  EXPECT_EQ(one.selectedRow, 0);
  // The all flag keeps Confirm but switches the question and the operation word to the delete-all
  // ones.
  const BindingCheck all = checkDeleteCommand(p, Pane::Music, true);
  EXPECT_EQ(all.question, QStringLiteral("确定删除全部音乐文件吗？"));
  EXPECT_EQ(all.operation, word::quan_bu_shang_chu);
}

// Each cell steps 170 pixels from a 10 pixel origin. At width 700, index 3 sits at x = 10 + 3 *
// 170 = 520, and index 4 wraps to the second line at y = 180. At width 100 not even one 170 pixel
// step fits, yet one cell per line is kept, so index 1 wraps.
TEST(MediaCells, CellsStandOnA170PixelGridFromTen) {
  EXPECT_EQ(mediaCellPosition(0, 700), QPoint(10, 10));
  EXPECT_EQ(mediaCellPosition(3, 700), QPoint(520, 10));  // four cells fit in 700
  EXPECT_EQ(mediaCellPosition(4, 700), QPoint(10, 180));
  EXPECT_EQ(mediaCellPosition(1, 100), QPoint(10, 180));  // always at least one per row
}

// A cell is a target when the drop lands less than 50 pixels from its top-left corner in both x
// and y. The dragged cell (index 0) never counts, and -1 means no swap.
TEST(MediaCells, ADropSwapsOnlyWithinFiftyPixelsOfAnotherCell) {
  const std::vector<QPoint> cells = {{10, 10}, {180, 10}, {350, 10}, {10, 180}};
  struct Case {
    QPoint dropped;
    int target;
  };
  // Against cell 1 at (180, 10): (131, 59) is 49 off in each direction and swaps, while (130, 10)
  // is exactly 50 off and does not. (265, 95) is 85 off in both directions.
  const Case cases[] = {
      {{10, 10}, -1},                                    // back on its own place
      {{40, 30}, -1},                                    // near its own place only
      {{181, 11}, 1},                                    // onto cell 2
      {{131, 59}, 1},                                    // 49 pixels off in both directions
      {{130, 10}, -1},                                   // exactly 50 across is not close enough
      {{180, 60}, -1},                                   // exactly 50 down neither
      {{345, 5}, 2},   {{20, 200}, 3}, {{265, 95}, -1},  // between cells
  };
  for (const Case& c : cases)
    EXPECT_EQ(dragSwapTarget(cells, 0, c.dropped), c.target)
        << c.dropped.x() << "," << c.dropped.y();
}

// Each tip line pairs a label with a value. The type is upper-cased, so .mp3 and .Mp3 both show as
// .MP3. The status depends on whether the key cell is "wu", and the bound name is shown as stored.
TEST(MediaTips, FieldsNameTheRowAndItsBinding) {
  Table music = Project{}.ListView_daoru_yinyue;
  music.append({"1", "情歌", ".mp3", "/a.mp3", "00:04:07", "6175", "wu", "wu"});
  music.append({"2", "b", ".Mp3", "/b.mp3", "00:00:09", "225", "key", "歌词一"});
  EXPECT_EQ(musicTipLines(music, 0),
            (QStringList{"音乐名称：情歌", "音乐类型：.MP3", "绑定状态：未绑定歌词", "绑定歌词：无",
                         "音乐序号：1", "音乐时长：00:04:07"}));
  EXPECT_EQ(musicTipLines(music, 1)[2], QStringLiteral("绑定状态：已绑定歌词"));
  EXPECT_EQ(musicTipLines(music, 1)[3], QStringLiteral("绑定歌词：歌词一"));

  Table lyrics = Project{}.ListView_daoru_LRC;
  // The lyric's bound name cell holds the count text, and the tip repeats it word for word.
  lyrics.append({"1", "歌词一", ".lrc", "/l.lrc", "key", "绑定2个音乐"});
  lyrics.append({"2", "c", ".LRC", "/c.lrc", "wu", "wu"});
  EXPECT_EQ(lyricTipLines(lyrics, 0),
            (QStringList{"歌词名称：歌词一", "歌词类型：.LRC", "绑定状态：已绑定音乐",
                         "绑定音乐：绑定2个音乐", "歌词序号：1"}));
  EXPECT_EQ(lyricTipLines(lyrics, 1)[2], QStringLiteral("绑定状态：未绑定音乐"));
  EXPECT_EQ(lyricTipLines(lyrics, 1)[3], QStringLiteral("绑定音乐：无"));
}

}  // namespace
}  // namespace solvane
