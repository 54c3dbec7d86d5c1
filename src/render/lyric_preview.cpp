/*
 * Shows one LRC line at a time in the preview. choose reads the file and fixes the row's style,
 * colour and a font sized for the 679-wide area, queuing a picture of every timed line. update
 * looks up the line of the position's whole second and restyles, fits and places the label only
 * when that line differs from the one shown. reset hides the label and forgets the shown row, so
 * the next update draws again.
 */
#include "render/lyric_preview.h"

#include <algorithm>

#include "lyrics/colour_names.h"
#include "lyrics/text_fonts.h"
#include "lyrics/time_text.h"
#include "model/columns.h"
#include "model/table.h"

namespace solvane {

QString previewClockText(long long ms) {
  // 125 000 ms gives "02:05"; 3 725 000 ms gives s = 3725, which is at least 3600, so "1:02:05".
  const long long s = std::max(0LL, ms) / 1000;
  const QString mmss = twoDigits(static_cast<int>(s / 60 % 60)) + QLatin1Char(':') +
                       twoDigits(static_cast<int>(s % 60));
  return s < 3600 ? mmss : QString::number(s / 3600) + QLatin1Char(':') + mmss;
}

QString lrcLookupText(long long ms) {
  const long long s = std::max(0LL, ms) / 1000;
  // The minutes are not wrapped at 60: 3665 s gives "61:05", matching the LRC tag.
  return twoDigits(static_cast<int>(s / 60)) + QLatin1Char(':') +
         twoDigits(static_cast<int>(s % 60));
}

void LyricPreview::choose(const Table& lyrics, int row) {
  // A row outside the table does nothing, and the previous choice stays.
  if (row < 0 || row >= lyrics.count()) return;
  LrcLyrics read;
  read.ReadLrcFile(lyrics.cell(row, lyric_col::path));
  // The file is read into a local first, so a throwing read leaves lyrics_ and the style as they
  // were.
  lyrics_ = std::move(read);
  style_ = LrcStyle::fromRow(lyrics, row);
  colour_ = colourFromValueText(lyrics.cell(row, lyric_col::color_value));
  font_ =
      fontAtPoints(style_.fontName, lrcFontSizeOnArea(style_.fontSize, kPreviewAreaSize.width()),
                   style_.bold, style_.italic, style_.underline);
  std::vector<LabelLook> looks;
  for (const auto& line : lyrics_.timedLines()) looks.push_back({line.text, font_, colour_});
  prepared_ = std::make_unique<PreparedLabels>(std::move(looks));
  chosen_ = true;
  reset();
}

void LyricPreview::reset() {
  label_.setText(QString());
  label_.setVisible(false);
  shownRow_ = -1;
}

bool LyricPreview::update(long long positionMs) {
  if (!chosen_) return false;
  const int row = lyrics_.findLrcRow(lrcLookupText(positionMs));
  // A negative row means the second has no line, so the shown one stays.
  if (row < 0 || row == shownRow_) return false;
  shownRow_ = row;
  const QSize area = kPreviewAreaSize;
  // Font and colour are set before the text and fitToText, because the fitted size depends on
  // them.
  label_.setFont(font_);
  label_.setColor(colour_);
  PreparedLabels::setText(label_, lyrics_.timedLines()[static_cast<size_t>(row)].text,
                          prepared_.get());
  label_.fitToText();
  // The placement uses the fitted label size, so alignment is computed on the real text extent.
  label_.move(lrcPlacement(area.width(), area.height(), label_.size().width(),
                           label_.size().height(), style_.hAlign, style_.vAlign));
  label_.setVisible(true);
  return true;
}

}  // namespace solvane
