/*
 * Drives the karaoke preview. load reads a KSC row's timing, styles the four labels and queues two
 * pictures per line in a PreparedLabels. update replays the stage up to the music position: one
 * step per millisecond, plus a clock event at each whole second. syncLabels then copies each stage
 * label's text, box and visibility onto the overlay label that paint draws in stacking order. A
 * position behind the applied one resets the stage and replays from zero.
 */
#include "render/karaoke_preview.h"

#include <algorithm>

#include <QPainter>

#include "lyrics/colour_names.h"
#include "lyrics/lyric_styles.h"
#include "lyrics/time_text.h"
#include "model/columns.h"
#include "model/table.h"

namespace solvane {

QString karaokeWindowClockText(long long ms) {
  // Negative times count as 0 and the division drops the milliseconds: 3 725 400 ms gives s =
  // 3725, so "01:02:05".
  const long long s = std::max(0LL, ms) / 1000;
  return twoDigits(static_cast<int>(s / 3600)) + QLatin1Char(':') +
         twoDigits(static_cast<int>(s / 60 % 60)) + QLatin1Char(':') +
         twoDigits(static_cast<int>(s % 60));
}

void KaraokePreview::load(const Table& ksc, int row) {
  // The old pictures are dropped before reading, so a failed read leaves none of the previous
  // file's lines behind.
  prepared_.reset();
  KscReadOptions options;
  options.ticksPerSecond = kKaraokeTicksPerSecond;
  try {
    timing_.ReadKscFile(ksc, row, KscVariant::Preview, options);
  } catch (...) {
    clear();
    throw;
  }
  stage_.setPreviewScript(ksc.cell(row, ksc_col::script));
  const QFont font = karaokeLabelFont(ksc, row, KscVariant::Preview);
  const QColor base = colourFromValueText(ksc.cell(row, ksc_col::color_value));
  const QColor fill = colourFromValueText(ksc.cell(row, ksc_col::fill_color_value));
  for (size_t i = 0; i < labels_.size(); ++i) {
    labels_[i].setFont(font);
    // Odd label indexes take the fill colour and even ones the lyric colour, so labels 1 and 3 are
    // the fill pictures.
    labels_[i].setColor(i % 2 == 1 ? fill : base);
  }
  // Every line shows its text twice, in the lyric colour and in the fill colour; both
  // pictures are drawn ahead in the order the lines come.
  std::vector<LabelLook> looks;
  // Entry 2·line holds the lyric-colour look and 2·line + 1 the fill-colour look.
  for (int line = 0; line < int(timing_.lines().size()); ++line) {
    const QString text = stage_.shownText(line);
    looks.push_back({text, font, base});
    looks.push_back({text, font, fill});
  }
  prepared_ = std::make_unique<PreparedLabels>(std::move(looks));
  // reset runs after prepared_ is set, so syncLabels already draws from the new pictures.
  reset();
}

void KaraokePreview::clear() {
  prepared_.reset();
  timing_.clear();
  reset();
}

void KaraokePreview::reset() {
  stage_.reset();
  done_ = 0;
  started_ = false;
  syncLabels();
}

void KaraokePreview::update(long long positionMs) {
  if (!loaded()) return;
  if (positionMs < done_) reset();
  if (!started_) {
    // The clock event of second 0 is sent once, before any step.
    stage_.onClock(karaokeRealTimeText(0));
    started_ = true;
  }
  while (done_ < positionMs) {
    // Worked case: with done_ = 999 and positionMs = 2500, the first pass steps once to 1000 and
    // sends clock 1. The second pass steps to 2000 and sends clock 2. The third pass stops at 2500
    // without a clock.
    const long long nextSecond = (done_ / 1000 + 1) * 1000;
    const long long target = std::min(positionMs, nextSecond);
    for (; done_ < target; ++done_) stage_.step();
    if (done_ == nextSecond) stage_.onClock(karaokeRealTimeText(static_cast<int>(done_ / 1000)));
  }
  syncLabels();
}

void KaraokePreview::syncLabels() {
  for (size_t i = 0; i < labels_.size(); ++i) {
    // Label index i of labels_ stands for KaraokeLabelId i of the stage.
    const KaraokeLabel& k = stage_.label(static_cast<KaraokeLabelId>(i));
    OverlayLabel& l = labels_[i];
    PreparedLabels::setText(l, k.text, prepared_.get());
    l.move(k.box.topLeft());
    l.resize(k.box.size());
    l.setVisible(k.visible);
  }
}

void KaraokePreview::paint(QPainter& painter) const {
  for (KaraokeLabelId id : stage_.stackingOrder()) label(id).paint(painter);
}

}  // namespace solvane
