/*
 * Drives the panel's four karaoke labels from the project's karaoke and music tables. start()
 * loads the first song. step() runs once per frame: it advances a frame counter kept as decimal
 * text and turns it into a clock. When the counter reaches the current song's needed frames, it
 * moves to the next row and loads that song. loadSong reads the row's timing, resets the stage and
 * restyles the labels, and applyClock then lets the stage lay out the lines and copies its layout
 * onto the panel. Unreadable files are collected in problems_ instead of stopping the album.
 */
#include "overlay/karaoke_overlay.h"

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
namespace {

// The karaoke clock of every song after the first starts this many frames behind.
constexpr int kNextSongDelayFrames = 24;

KaraokeLabelId baseOf(const KscLine& line) {
  // Lines in slot "B" use the B labels, and every other slot uses the A pair. Label 1 of a pair
  // carries the base colour and label 2 the fill colour.
  return line.slot == QLatin1String("B") ? KaraokeLabelId::B1 : KaraokeLabelId::A1;
}
KaraokeLabelId fillOf(const KscLine& line) {
  return line.slot == QLatin1String("B") ? KaraokeLabelId::B2 : KaraokeLabelId::A2;
}

}  // namespace

KaraokeOverlay::KaraokeOverlay(const Project& project, OverlayPanel& panel)
    : project_(project), panel_(panel) {}

OverlayLabel& KaraokeOverlay::label(KaraokeLabelId id) {
  switch (id) {
    case KaraokeLabelId::A1: return panel_.Label_ksc_A1;
    case KaraokeLabelId::A2: return panel_.Label_ksc_A2;
    case KaraokeLabelId::B1: return panel_.Label_ksc_B1;
    case KaraokeLabelId::B2: return panel_.Label_ksc_B2;
  }
  return panel_.Label_ksc_A1;
}

void KaraokeOverlay::reset() {
  timing_.clear();
  // This clears the timing, the stage and the problem list and blanks the label texts. Fonts,
  // colours, boxes and visibility keep their last values.
  stage_.reset();
  problems_.clear();
  for (auto id : {KaraokeLabelId::A1, KaraokeLabelId::A2, KaraokeLabelId::B1, KaraokeLabelId::B2})
    label(id).setText(QString());
}

void KaraokeOverlay::start() {
  const Project& p = project_;
  // There is no karaoke without karaoke rows, without music, or when LRC alone was chosen.
  if (p.suiListView_ksc.empty() || p.ListView_daoru_yinyue.empty() ||
      p.Edit1_shiyong_lrc_or_ksc == LyricChoice::Lrc)
    return;
  // The frame counter starts at 0 and the 1-based song number at 1.
  Edit_ksc_zhen_leijia = QStringLiteral("0");
  Edit_ksc_xuhao_leijia = QStringLiteral("1");
  loadSong(0);
}

void KaraokeOverlay::loadSong(int row) {
  const Table& ksc = project_.suiListView_ksc;
  try {
    timing_.ReadKscFile(ksc, row, KscVariant::Render);
  } catch (const Error& e) {
    // The song goes on without karaoke lines; one unreadable file does not cost the album.
    problems_ << e.message();
    timing_.clear();
  }
  // The stage is reset even when the read failed, so a previous song's lines do not stay on
  // screen.
  stage_.reset();  // the four labels empty, no wipe
  const QFont font = karaokeLabelFont(ksc, row, KscVariant::Render);
  const QColor base = colourFromValueText(ksc.cell(row, ksc_col::color_value));
  const QColor fill = colourFromValueText(ksc.cell(row, ksc_col::fill_color_value));
  for (auto id : {KaraokeLabelId::A1, KaraokeLabelId::A2, KaraokeLabelId::B1, KaraokeLabelId::B2}) {
    OverlayLabel& l = label(id);
    const bool isFill = id == KaraokeLabelId::A2 || id == KaraokeLabelId::B2;
    l.setFont(font);
    l.setColor(isFill ? fill : base);
    // Labels are raised in the order A1, A2, B1, B2, so B2 ends up topmost.
    panel_.bringToTop(l);
  }
  syncLabels();
}

void KaraokeOverlay::step() {
  const Table& ksc = project_.suiListView_ksc;
  const Table& music = project_.ListView_daoru_yinyue;
  // r is the current 0-based row. The counter advances only while r names a karaoke row, so 0
  // becomes 1 and the clock shows frame 1.
  int r = Edit_ksc_xuhao_leijia.toInt() - 1;
  long long frames = Edit_ksc_zhen_leijia.toLongLong();
  if (r < ksc.count()) {
    Edit_ksc_zhen_leijia = QString::number(++frames);
    Edit_ksc_shijian = FrameClockText(frames);
  }

  // The switch needs exact equality with the row's frames_needed cell, so each song hands over
  // once, at that frame.
  if (r < music.count() && music.cell(r, music_col::frames_needed).toLongLong() == frames) {
    Edit_ksc_xuhao_leijia = QString::number(++r + 1);
    if (r < ksc.count()) {
      // Later songs start at -24, so their clock reaches 0 only after 24 steps and runs 24 frames
      // behind the music.
      Edit_ksc_zhen_leijia = QString::number(-kNextSongDelayFrames);
      loadSong(r);
    }
  }

  // After the last karaoke row, r is past the table, so no clock is applied and the labels keep
  // their last state.
  if (!timing_.empty() && r < ksc.count()) applyClock(Edit_ksc_shijian);
}

void KaraokeOverlay::applyClock(const QString& t) {
  // Both lookups run before the stage moves to t, and -1 means that no line appears or starts its
  // wipe at t.
  const int appearing = timing_.findAppearing(t);
  const int starting = timing_.findWipeStarting(t);
  stage_.onClock(t);
  stage_.step();
  syncLabels();
  // Labels that a line's appearance or wipe start touched come above every other element.
  if (appearing >= 0) {
    panel_.bringToTop(label(baseOf(timing_.lines()[appearing])));
    panel_.bringToTop(label(fillOf(timing_.lines()[appearing])));
  }
  // At a wipe start only the fill label is raised, which puts it above its base label.
  if (starting >= 0) panel_.bringToTop(label(fillOf(timing_.lines()[starting])));
}

void KaraokeOverlay::syncLabels() {
  for (auto id : {KaraokeLabelId::A1, KaraokeLabelId::A2, KaraokeLabelId::B1, KaraokeLabelId::B2}) {
    // The stage holds the layout and the panel only shows it: text, position, size and visibility
    // are copied label by label.
    const KaraokeLabel& k = stage_.label(id);
    OverlayLabel& l = label(id);
    l.setText(k.text);
    l.move(k.box.topLeft());
    l.resize(k.box.size());
    l.setVisible(k.visible);
  }
}

}  // namespace solvane
