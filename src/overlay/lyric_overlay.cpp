/*
 * Drives the LRC lyric line of the album frames. start() reads the first song's lyric file.
 * step(), once per frame, advances that song's frame clock, shows the line found for its clock
 * text and, at the song's end, reads the next song's bound lyric. showLine lays out the main label
 * and showTranslations stacks the same-time lines under it. shownRow_ and shownStyle_ let a line
 * still on screen skip layout; read and clearLine reset them.
 */
#include "overlay/lyric_overlay.h"

#include <algorithm>

#include "lyrics/colour_names.h"
#include "lyrics/lyric_styles.h"
#include "lyrics/lyric_words.h"
#include "model/columns.h"
#include "model/error.h"
#include "model/frame_clock.h"
#include "model/project.h"
#include "model/sentinels.h"
#include "overlay/overlay_panel.h"

namespace solvane {

bool LyricGateOpen(const Project& p) {
  if (p.ListView_daoru_yinyue.empty() || p.ListView_daoru_LRC.empty()) return false;
  return p.suiListView_ksc.empty() || p.Edit1_shiyong_lrc_or_ksc != LyricChoice::Ksc;
}

bool KaraokeGateOpen(const Project& p) {
  if (p.ListView_daoru_yinyue.empty() || p.suiListView_ksc.empty()) return false;
  return p.Edit1_shiyong_lrc_or_ksc != LyricChoice::Lrc;
}

// Every lyric row is compared and a later match overwrites an earlier one, so when rows 1 and 3
// both match, 3 is returned.
int BoundLyricRow(const Project& p, int song) {
  const QString key = p.ListView_daoru_yinyue.cell(song, music_col::bound_lyric);
  int found = 0;
  for (int i = 0; i < p.ListView_daoru_LRC.count(); ++i)
    if (p.ListView_daoru_LRC.cell(i, lyric_col::bound_music) == key) found = i;
  return found;
}

LyricOverlay::LyricOverlay(const Project& project, OverlayPanel& panel)
    : project_(project), panel_(panel) {}

namespace {

// Translation lines are drawn at this share of the lyric line's size.
constexpr int kTranslationPercent = 70;
// The placement rule keeps this margin to the frame's border.
constexpr int kFrameMargin = 10;

}  // namespace

void LyricOverlay::reset() {
  clearLine();
  Edit_shijian_lrc = QStringLiteral("0");
  Edit_shijian_lrc_0 = QStringLiteral("00:00");
  Edit_shijian_lrc_num = QStringLiteral("0");
  Edit_lrc_kaiguan = word::tingzhi;
  lyrics_.clear();
  problems_.clear();
}

void LyricOverlay::start() {
  if (project_.ListView_daoru_LRC.empty() || project_.ListView_daoru_yinyue.empty()) return;
  clearLine();
  panel_.Label_LRC.setVisible(true);
  for (OverlayLabel& label : panel_.Label_LRC_translations) label.setVisible(true);
  // With karaoke only, the lyric clock still runs but the gate keeps the lines off.
  const bool karaokeOnly =
      !project_.suiListView_ksc.empty() && project_.Edit1_shiyong_lrc_or_ksc == LyricChoice::Ksc;
  read(karaokeOnly ? 0 : BoundLyricRow(project_, 0));
  Edit_lrc_kaiguan = lyric_word::kaishi;
}

void LyricOverlay::step() {
  const bool running = Edit_lrc_kaiguan == lyric_word::kaishi;
  long long frames = Edit_shijian_lrc.toLongLong();
  if (running) Edit_shijian_lrc = QString::number(++frames);
  if (project_.ListView_daoru_LRC.empty()) {
    panel_.Label_LRC.setVisible(false);
    for (OverlayLabel& label : panel_.Label_LRC_translations) label.setVisible(false);
  }
  // With the gate closed the frame is still counted, but no line is shown and the song change
  // below is never checked.
  if (!running || !LyricGateOpen(project_)) return;

  const int song = Edit_shijian_lrc_num.toInt();
  const QString t = FrameClockText(frames);
  Edit_shijian_lrc_0 = t;
  // A line changes only on frames whose clock text has one; otherwise the last line stays. The
  // song index chooses the style row.
  if (const int row = lyrics_.findLrcRow(t); row >= 0) showLine(row, song);

  const Table& music = project_.ListView_daoru_yinyue;
  // The song ends only when the count equals frames_needed exactly. A missing or non-numeric cell
  // reads as 0, which the count (at least 1 here) never equals. Example: 5400 ends the song on
  // frame 5400, after that frame's line was shown.
  if (song < music.count() && music.cell(song, music_col::frames_needed).toLongLong() == frames) {
    Edit_shijian_lrc = QStringLiteral("0");
    clearLine();
    const int next = song + 1;
    Edit_shijian_lrc_num = QString::number(next);
    // The next song needs both a music row and a lyric row at its index. With three songs and two
    // lyric rows, the end of the second song sets tingzhi1, which also stops the clock.
    if (next < music.count() && next < project_.ListView_daoru_LRC.count())
      read(BoundLyricRow(project_, next));
    else
      Edit_lrc_kaiguan = lyric_word::tingzhi1;
  }
}

void LyricOverlay::read(int lyricRow) {
  shownRow_ = -1;
  const QString path = project_.ListView_daoru_LRC.cell(lyricRow, lyric_col::path);
  try {
    lyrics_.ReadLrcFile(path);
  } catch (const Error& e) {
    // The song plays without lyrics; the album is not lost for one unreadable file.
    problems_ << e.message();
  }
}

void LyricOverlay::clearLine() {
  panel_.Label_LRC.setText(QString());
  for (OverlayLabel& label : panel_.Label_LRC_translations) label.setText(QString());
  shownRow_ = -1;
}

void LyricOverlay::bringLineToTop() {
  // The line is raised first and the translations after it, so the translations end up above the
  // line and every other label.
  panel_.bringToTop(panel_.Label_LRC);
  for (const OverlayLabel& label : panel_.Label_LRC_translations) panel_.bringToTop(label);
}

void LyricOverlay::showLine(int row, int styleRow) {
  const Table& lyrics = project_.ListView_daoru_LRC;
  if (styleRow >= lyrics.count()) styleRow = 0;
  OverlayLabel& label = panel_.Label_LRC;
  const QString& text = lyrics_.timedLines()[static_cast<size_t>(row)].text;
  if (row == shownRow_ && styleRow == shownStyle_ && label.text() == text) {
    bringLineToTop();
    return;
  }
  shownRow_ = row;
  shownStyle_ = styleRow;
  // The font and placement are derived for the 1920-pixel canvas, and the label is fitted to its
  // text before lrcPlacement is given its size.
  const QFont font = lrcFont(lyrics, styleRow, kCanvasWidth);
  const QColor colour = colourFromValueText(lyrics.cell(styleRow, lyric_col::color_value));
  label.setText(text);
  label.setFont(font);
  label.setColor(colour);
  label.fitToText();
  label.move(lrcPlacement(kCanvasWidth, kCanvasHeight, label.size().width(), label.size().height(),
                          lyrics.cell(styleRow, lyric_col::h_align),
                          lyrics.cell(styleRow, lyric_col::v_align)));
  showTranslations(lyrics_.sameTimeLines(row), label.pos(), font, colour, styleRow);
  bringLineToTop();
}

// The translations stand under the line, each aligned as the line is; a block that would
// leave the frame at the bottom moves up as a whole, the line with it.
void LyricOverlay::showTranslations(const QStringList& texts, QPoint linePos, const QFont& lineFont,
                                    const QColor& colour, int styleRow) {
  auto& labels = panel_.Label_LRC_translations;
  for (size_t i = 0; i < labels.size(); ++i) {
    const qsizetype n = static_cast<qsizetype>(i);
    const bool last = i + 1 == labels.size();
    // Each label but the last gets one text, and the last takes all the rest joined by two spaces.
    // Example: three texts on two labels give "t1" and "t2  t3"; with no texts every label is
    // emptied.
    labels[i].setText(last ? texts.mid(n).join(QStringLiteral("  ")) : texts.value(n));
  }
  if (texts.isEmpty()) return;

  const Table& lyrics = project_.ListView_daoru_LRC;
  const QString& hAlign = lyrics.cell(styleRow, lyric_col::h_align);
  const QString& vAlign = lyrics.cell(styleRow, lyric_col::v_align);
  QFont font = lineFont;
  // Example: a 60-pixel line gets 42-pixel translations, never less than 1.
  font.setPixelSize(std::max(1, lineFont.pixelSize() * kTranslationPercent / 100));
  int y = linePos.y() + panel_.Label_LRC.size().height();
  for (OverlayLabel& label : labels) {
    if (label.text().isEmpty()) continue;
    label.setFont(font);
    label.setColor(colour);
    label.fitToText();
    const QSize size = label.size();
    label.move(
        {lrcPlacement(kCanvasWidth, kCanvasHeight, size.width(), size.height(), hAlign, vAlign).x(),
         y});
    y += size.height();
  }
  // overflow is how far the block passes the margin above the lower edge, capped at the line's y
  // so the line rises at most to 0. Example: a line at 900 that is 100 high, with two 60-high
  // translations, ends at 1120, and min(50, 900) = 50.
  const int overflow = std::min(y - (kCanvasHeight - kFrameMargin), linePos.y());
  if (overflow <= 0) return;
  panel_.Label_LRC.move(linePos - QPoint(0, overflow));
  for (OverlayLabel& label : labels) label.move(label.pos() - QPoint(0, overflow));
}

}  // namespace solvane
