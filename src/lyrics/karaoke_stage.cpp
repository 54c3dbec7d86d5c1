/*
 * Drives the two karaoke slots' labels from the shared timing. onClock takes each mm:ss clock text
 * and applies its rules in order: a line appears in slot A or B, its wipe starts, and everything
 * is hidden. step runs once per timer tick or frame and grows the active fill label's width, unit
 * by unit, toward its base label's width. Both entry points first call followTiming, which
 * rebuilds the panel, the measuring font and all wipe state whenever the timing's generation
 * changes. The stacking order is a rotation of the four ids, so a raised label moves to the top
 * and the others keep their relative order.
 */
#include "lyrics/karaoke_stage.h"

#include <algorithm>

#include <QFontMetrics>

#include "lyrics/script_conversion.h"
#include "lyrics/text_fonts.h"

namespace solvane {
namespace {

// Appended to both the measured and the shown text, so every box is five blank widths wider than
// its line.
const QString kTrailingBlanks = QStringLiteral("     ");
constexpr int kBoxPadding = 10;

// Only the exact slot text "B" gives slot 1. Any other value, empty included, gives slot A. A
// slot's base label is at slot*2 and its fill label at slot*2+1.
int slotOf(const KscLine& line) { return line.slot == QLatin1String("B") ? 1 : 0; }

}  // namespace

KaraokePanel KaraokePanel::preview() { return KaraokePanel{}; }

// Integer scaling of the preview places: slotA (75, 338) becomes (180, 811) and slotBTop 388
// becomes 931. rightMargin keeps its default of 20.
KaraokePanel KaraokePanel::render() {
  const KaraokePanel p = preview();
  KaraokePanel r;
  r.width = 1920;
  r.height = 1080;
  r.slotA = QPoint(p.slotA.x() * 1920 / p.width, p.slotA.y() * 1080 / p.height);
  r.slotBTop = p.slotBTop * 1080 / p.height;
  return r;
}

KaraokeStage::KaraokeStage(const KaraokeTiming& timing) : timing_(timing) { followTiming(); }

void KaraokeStage::followTiming() {
  // generation_ starts at -1, so the first call from the constructor always builds the panel and
  // font.
  if (generation_ == timing_.generation()) return;
  generation_ = timing_.generation();
  const bool render = timing_.variant() == KscVariant::Render;
  panel_ = render ? KaraokePanel::render() : KaraokePanel::preview();
  measureFont_ = fontAtPoints(QStringLiteral("微软雅黑"),
                              kscMeasureSize(timing_.fontSize(), timing_.variant()));
  // Without this, labels and the wipe of the previous timing would carry over into the new one.
  reset();
}

void KaraokeStage::reset() {
  labels_ = {};
  order_ = {KaraokeLabelId::A1, KaraokeLabelId::A2, KaraokeLabelId::B1, KaraokeLabelId::B2};
  wiping_ = false;
  line_ = -1;
  unit_ = 0;
  counter_ = 0;
  wipeClock_.clear();
  units_.clear();
}

// Rotating moves `id` to the end (the top) and keeps the rest in order: A1,A2,B1,B2 with raise(A1)
// gives A2,B1,B2,A1. reset puts all four ids back, so find always succeeds.
void KaraokeStage::raise(KaraokeLabelId id) {
  auto it = std::find(order_.begin(), order_.end(), id);
  std::rotate(it, it + 1, order_.end());
}

void KaraokeStage::onClock(const QString& t) {
  followTiming();
  if (timing_.empty()) return;
  // Appearing comes before the wipe start, so a line that appears and starts on the same clock
  // text already has its boxes. Hiding comes last, so it wins over both.
  const int appearing = timing_.findAppearing(t);
  if (appearing >= 0) appear(appearing);
  const int starting = timing_.findWipeStarting(t);
  if (starting >= 0) startWipe(starting, t);
  if (timing_.hidesAll(t))
    for (KaraokeLabel& label : labels_) label = {};
}

QString KaraokeStage::shownText(int line) const {
  const QString& processed = timing_.lines()[size_t(line)].processed;
  const bool preview = timing_.variant() == KscVariant::Preview;
  return (preview ? convertToScript(processed, previewScript_) : processed) + kTrailingBlanks;
}

// The width is measured on the unconverted text even when the preview shows converted script, so
// the box size does not depend on the chosen script.
void KaraokeStage::appear(int line) {
  const KscLine& l = timing_.lines()[line];
  const int slot = slotOf(l);
  const QFontMetrics metrics(measureFont_);
  const QString measured = l.processed + kTrailingBlanks;
  const int w = metrics.horizontalAdvance(measured) + kBoxPadding;
  const int h = metrics.height() + kBoxPadding;
  const QString shown = shownText(line);

  const QPoint topLeft =
      slot == 0 ? panel_.slotA : QPoint(panel_.width - w - panel_.rightMargin, panel_.slotBTop);
  base(slot) = {shown, QRect(topLeft, QSize(w, h)), true};
  // The fill starts hidden with width 0, at the same top-left and height as the base, until its
  // wipe starts.
  fill(slot) = {shown, QRect(topLeft, QSize(0, h)), false};
  // The base is raised first, so the fill ends up above it.
  raise(static_cast<KaraokeLabelId>(slot * 2));
  raise(static_cast<KaraokeLabelId>(slot * 2 + 1));
}

void KaraokeStage::completeOtherSlot(int slot) {
  const int other = 1 - slot;
  // Only a fill that has begun (width > 0) is snapped to full width. A slot whose wipe never
  // started keeps an empty fill.
  if (fill(other).box.width() > 0) fill(other).box.setWidth(base(other).box.width());
}

void KaraokeStage::startWipe(int line, const QString& t) {
  const int slot = slotOf(timing_.lines()[line]);
  fill(slot).visible = true;
  raise(static_cast<KaraokeLabelId>(slot * 2 + 1));
  // The fill is shown and raised on every call, including the repeated clock texts that return
  // early below.
  if (timing_.variant() == KscVariant::Render) {
    line_ = line;
    // The clock text stays the same for 25 frames; the wipe starts on the first of them.
    if (t == wipeClock_) return;
    wipeClock_ = t;
  } else {
    // In the preview a new start ends any running wipe and completes the other slot's fill at
    // once.
    wiping_ = false;
    completeOtherSlot(slot);
    line_ = line;
  }
  unit_ = 0;
  counter_ = 0;
  units_ = timing_.fillUnits(line);
  // A line without fill units never wipes. step then returns at once.
  wiping_ = !units_.empty();
}

// Example with box width 0 and a non-last unit (cumulativeWidth 100, stepPixels 30, budget 3):
// steps give 30, 60, then 90. The counter then reaches 3, so the width snaps to 100 and the next
// unit begins. The width is always clamped to the base label's width.
void KaraokeStage::step() {
  followTiming();
  if (!wiping_ || line_ < 0) return;
  const int n = static_cast<int>(units_.size());
  if (unit_ >= n) {
    wiping_ = false;
    return;
  }
  const int slot = slotOf(timing_.lines()[line_]);
  const FillUnit& unit = units_[unit_];
  const bool last = unit_ == n - 1;
  QRect& box = fill(slot).box;
  const int limit = base(slot).box.width();

  ++counter_;
  // Called every step, so once this slot's wipe runs, the other slot's begun fill shows complete.
  completeOtherSlot(slot);
  int width = box.width();
  if (width < unit.cumulativeWidth) width += unit.stepPixels;
  // The last unit has no snap, so it grows by an extra stepPixels each step until the clamp stops
  // it.
  if (last) width += unit.stepPixels;
  // Budgets of 0 steps (a unit shorter than half a frame or tick) end at once.
  if (counter_ >= unit.budget) {
    if (!last) width = unit.cumulativeWidth;
    ++unit_;
    counter_ = 0;
  }
  box.setWidth(std::min(width, limit));
  if (unit_ >= n) wiping_ = false;
}

}  // namespace solvane
