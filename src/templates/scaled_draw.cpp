#include "templates/scaled_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "templates/pixel_blend.h"

namespace solvane {

namespace {

using namespace pixels;

// Eight target pixels of a row, sampled from one mixed row: for each the two pixels (counted
// from `base`) and their weights. When all lie in a window of 16 pixels from `base`, the
// vector loops pick them from two loads instead of gathering them one by one.
struct Block {
  alignas(32) int32_t near[8];
  alignas(32) int32_t far[8];
  alignas(32) uint32_t weights[8];
  int32_t base = 0;
  bool window = false;
};

// Everything about a scaled draw that is the same for every row.
struct ScaledPlan {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // target pixels drawn
  int inner0 = 0, inner1 = 0;          // columns covered whole, in blocks from inner0
  int blocks = 0;                      // blocks of 8 inner columns; the rest are drawn singly
  int columnFirst = 0, columns = 0;    // picture columns every row mixes
  int opacity256 = 256;
  Tap* columnTaps = nullptr;      // per target column from x0, picture columns from columnFirst
  double* columnCover = nullptr;  // per target column from x0
  Block* rowBlocks = nullptr;
};

struct ScaledScratch {
  std::vector<Tap> taps;
  std::vector<double> cover;
  std::vector<Block> blocks;
  std::vector<uint32_t> mixed;
};

thread_local ScaledScratch scaledScratch;

void planBlocks(ScaledPlan& plan) {
  plan.blocks = (plan.inner1 - plan.inner0) / 8;
  plan.rowBlocks = scratch(scaledScratch.blocks, size_t(std::max(plan.blocks, 1)));
  for (int b = 0; b < plan.blocks; ++b) {
    Block& block = plan.rowBlocks[b];
    const Tap* taps = plan.columnTaps + (plan.inner0 - plan.x0) + 8 * b;
    int lowest = taps[0].near, highest = 0;
    for (int i = 0; i < 8; ++i) lowest = std::min({lowest, taps[i].near, taps[i].far});
    for (int i = 0; i < 8; ++i) highest = std::max({highest, taps[i].near, taps[i].far});
    block.base = lowest;
    block.window = highest - lowest < 16;
    for (int i = 0; i < 8; ++i) {
      block.near[i] = taps[i].near - lowest;
      block.far[i] = taps[i].far - lowest;
      block.weights[i] = taps[i].weights;
    }
  }
}

// Qt draws a picture shown at its own size without filtering, moved to whole pixels.
ScaledDraw asQtPlacesIt(ScaledDraw d) {
  if (d.area.size() == d.source.size()) {
    d.area.moveTopLeft(QPointF(std::floor(d.area.left() + 0.5), std::floor(d.area.top() + 0.5)));
    d.edges = Edges::Sharp;
  }
  return d;
}

// Returns false when nothing is drawn.
bool planScaled(const QImage& target, const QImage& picture, const ScaledDraw& d,
                ScaledPlan& plan) {
  const QRectF& area = d.area;
  const QRectF& source = d.source;
  if (!(area.width() > 0 && area.height() > 0 && source.width() > 0 && source.height() > 0))
    return false;
  QRect bounds = target.rect();
  if (!d.clip.isEmpty()) bounds &= d.clip;
  const auto [x0, x1] = pixelSpan(area.left(), area.right(), d.edges);
  const auto [y0, y1] = pixelSpan(area.top(), area.bottom(), d.edges);
  plan.x0 = std::max(x0, bounds.left());
  plan.x1 = std::min(x1, bounds.right() + 1);
  plan.y0 = std::max(y0, bounds.top());
  plan.y1 = std::min(y1, bounds.bottom() + 1);
  plan.opacity256 = opacityOf(d.opacity);
  if (plan.x0 >= plan.x1 || plan.y0 >= plan.y1 || plan.opacity256 == 0) return false;

  // Like Qt, samples stay within the whole pixels of the source part.
  const int firstColumn = std::max(0, int(std::floor(source.left())));
  const int lastColumn = std::min(picture.width(), int(std::ceil(source.right()))) - 1;
  if (lastColumn < firstColumn) return false;
  const int width = plan.x1 - plan.x0;
  plan.columnTaps = scratch(scaledScratch.taps, size_t(width));
  plan.columnCover = scratch(scaledScratch.cover, size_t(width));
  const double step = source.width() / area.width();
  int lowest = lastColumn, highest = firstColumn;
  plan.inner0 = plan.x1;
  plan.inner1 = plan.x0;
  for (int x = plan.x0; x < plan.x1; ++x) {
    Tap tap =
        tapAt(float(source.left() + (x + 0.5 - area.left()) * step - 0.5), firstColumn, lastColumn);
    lowest = std::min(lowest, tap.near);
    highest = std::max(highest, tap.far);
    plan.columnTaps[x - plan.x0] = tap;
    const double cover = d.edges == Edges::Sharp ? 1.0 : coveredPart(x, area.left(), area.right());
    plan.columnCover[x - plan.x0] = cover;
    if (cover >= 1.0) {
      plan.inner0 = std::min(plan.inner0, x);
      plan.inner1 = x + 1;
    }
  }
  if (plan.inner0 >= plan.inner1) plan.inner0 = plan.inner1 = plan.x1;
  plan.columnFirst = lowest;
  plan.columns = highest - lowest + 1;
  for (int i = 0; i < width; ++i) {
    plan.columnTaps[i].near -= lowest;
    plan.columnTaps[i].far -= lowest;
  }
  planBlocks(plan);
  return true;
}

void mixRowsPlain(const uint32_t* a, const uint32_t* b, const Tap& tap, uint32_t* out, int count) {
  if (tap.near == tap.far) {
    std::memcpy(out, a, size_t(count) * 4);
    return;
  }
  const uint32_t w0 = uint32_t(tap.nearWeight()), w1 = uint32_t(tap.farWeight());
  for (int i = 0; i < count; ++i) out[i] = mix(a[i], b[i], w0, w1);
}

// One pixel of a row: sampled from the mixed row and blended with its own coverage.
inline void drawPixel(uint32_t* dest, const uint32_t* mixed, const Tap& tap, int alpha) {
  const uint32_t s =
      mix(mixed[tap.near], mixed[tap.far], uint32_t(tap.nearWeight()), uint32_t(tap.farWeight()));
  *dest = over(*dest, s, uint32_t(alpha));
}

// The columns of a row the vector loops leave: the edges, and what is left over past the blocks.
void drawRowRest(uint32_t* row, const uint32_t* mixed, const ScaledPlan& plan, double rowCover,
                 int from) {
  auto draw = [&](int x) {
    const double cover = plan.columnCover[x - plan.x0] * rowCover;
    const int coverage = cover >= 1.0 ? 255 : int(cover * 255);
    drawPixel(row + x, mixed, plan.columnTaps[x - plan.x0], constAlpha(coverage, plan.opacity256));
  };
  for (int x = plan.x0; x < plan.inner0; ++x) draw(x);
  for (int x = std::max(from, plan.inner0); x < plan.x1; ++x) draw(x);
}

void drawRowPlain(uint32_t* row, const uint32_t* mixed, const ScaledPlan& plan, double rowCover) {
  drawRowRest(row, mixed, plan, rowCover, plan.inner0);
}

#if defined(__x86_64__)

__attribute__((target("avx2,fma"))) void mixRowsAvx2(const uint32_t* a, const uint32_t* b,
                                                     const Tap& tap, uint32_t* out, int count) {
  if (tap.near == tap.far) {
    std::memcpy(out, a, size_t(count) * 4);
    return;
  }
  const __m256i weights = _mm256_set1_epi32(int(tap.weights));
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), mix8(x, y, weights));
  }
  const uint32_t w0 = uint32_t(tap.nearWeight()), w1 = uint32_t(tap.farWeight());
  for (; i < count; ++i) out[i] = mix(a[i], b[i], w0, w1);
}

// The 8 pixels at `index` (0 ... 15) of the 16 from `from`: two loads and a permutation each,
// the lane's own half chosen by the index's fourth bit.
SOLVANE_BLEND_AVX2 __m256i pick8(const uint32_t* from, __m256i index) {
  const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
  const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 8));
  const __m256i upper = _mm256_cmpgt_epi32(index, _mm256_set1_epi32(7));
  return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(first, index),
                            _mm256_permutevar8x32_epi32(second, index), upper);
}

__attribute__((target("avx2,fma"))) void drawRowAvx2(uint32_t* row, const uint32_t* mixed,
                                                     const ScaledPlan& plan, double rowCover) {
  const int coverage = rowCover >= 1.0 ? 255 : int(rowCover * 255);
  const int alpha = constAlpha(coverage, plan.opacity256);
  for (int b = 0; b < plan.blocks; ++b) {
    const Block& block = plan.rowBlocks[b];
    const uint32_t* from = mixed + block.base;
    const __m256i nearIndex = _mm256_load_si256(reinterpret_cast<const __m256i*>(block.near));
    const __m256i farIndex = _mm256_load_si256(reinterpret_cast<const __m256i*>(block.far));
    __m256i near, far;
    if (block.window) {
      near = pick8(from, nearIndex);
      far = pick8(from, farIndex);
    } else {
      near = _mm256_i32gather_epi32(reinterpret_cast<const int*>(from), nearIndex, 4);
      far = _mm256_i32gather_epi32(reinterpret_cast<const int*>(from), farIndex, 4);
    }
    const __m256i weights = _mm256_load_si256(reinterpret_cast<const __m256i*>(block.weights));
    blend8(row + plan.inner0 + 8 * b, mix8(near, far, weights), alpha);
  }
  drawRowRest(row, mixed, plan, rowCover, plan.inner0 + 8 * plan.blocks);
}

// Source over of a row of pixels onto a row of the target, 8 at a time.
__attribute__((target("avx2,fma"))) void blendRowAvx2(uint32_t* dest, const uint32_t* source,
                                                      int count, int alpha) {
  int i = 0;
  for (; i + 8 <= count; i += 8)
    blend8(dest + i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i)), alpha);
  for (; i < count; ++i) dest[i] = over(dest[i], source[i], uint32_t(alpha));
}

#else

void blendRowAvx2(uint32_t* dest, const uint32_t* source, int count, int alpha) {
  for (int i = 0; i < count; ++i) dest[i] = over(dest[i], source[i], uint32_t(alpha));
}
void mixRowsAvx2(const uint32_t* a, const uint32_t* b, const Tap& tap, uint32_t* out, int count) {
  mixRowsPlain(a, b, tap, out, count);
}
void drawRowAvx2(uint32_t* row, const uint32_t* mixed, const ScaledPlan& plan, double rowCover) {
  drawRowPlain(row, mixed, plan, rowCover);
}

#endif

// A picture shown at its own size on whole pixels, each target pixel one picture pixel: the
// filtering would change nothing, so the rows are only blended.
bool pixelForPixel(const ScaledDraw& d) {
  const auto whole = [](double v) { return v == std::floor(v); };
  return d.area.size() == d.source.size() && whole(d.area.left()) && whole(d.area.top()) &&
         whole(d.source.left()) && whole(d.source.top());
}

void blendPixelForPixel(QImage& target, const QImage& picture, const ScaledDraw& d,
                        const ScaledPlan& plan, bool vector) {
  const int dx = int(d.area.left() - d.source.left()), dy = int(d.area.top() - d.source.top());
  const int x0 = std::max(plan.x0, dx), x1 = std::min(plan.x1, dx + picture.width());
  const int y0 = std::max(plan.y0, dy), y1 = std::min(plan.y1, dy + picture.height());
  const int alpha = constAlpha(255, plan.opacity256);
  for (int y = y0; y < y1; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(target.scanLine(y)) + x0;
    const auto* from = reinterpret_cast<const uint32_t*>(picture.constScanLine(y - dy)) + x0 - dx;
    if (vector)
      blendRowAvx2(row, from, x1 - x0, alpha);
    else
      for (int i = 0; i < x1 - x0; ++i) row[i] = over(row[i], from[i], uint32_t(alpha));
  }
}

}  // namespace

bool drawsDirectly(const QImage& target, const QImage& picture) {
  auto fits = [](QImage::Format f) {
    return f == QImage::Format_ARGB32_Premultiplied || f == QImage::Format_RGB32;
  };
  return fits(target.format()) && fits(picture.format()) && !picture.isNull() && !target.isNull();
}

void drawScaled(QImage& target, const QImage& picture, const ScaledDraw& asked, DrawLoops loops) {
  const ScaledDraw draw = asQtPlacesIt(asked);
  ScaledPlan plan;
  if (!planScaled(target, picture, draw, plan)) return;
  const bool vector = loops == DrawLoops::Best && hasVectorLoops();
  if (pixelForPixel(draw)) {
    blendPixelForPixel(target, picture, draw, plan, vector);
    return;
  }
  // The mixed row is read up to 16 pixels past a window's start.
  uint32_t* mixed = scratch(scaledScratch.mixed, size_t(plan.columns) + 16);
  const int firstRow = std::max(0, int(std::floor(draw.source.top())));
  const int lastRow = std::min(picture.height(), int(std::ceil(draw.source.bottom()))) - 1;
  if (lastRow < firstRow) return;
  const double step = draw.source.height() / draw.area.height();
  const qsizetype stride = target.bytesPerLine();
  uchar* bits = target.bits();
  for (int y = plan.y0; y < plan.y1; ++y) {
    const Tap tap = tapAt(float(draw.source.top() + (y + 0.5 - draw.area.top()) * step - 0.5),
                          firstRow, lastRow);
    const auto* a = reinterpret_cast<const uint32_t*>(picture.constScanLine(tap.near));
    const auto* b = reinterpret_cast<const uint32_t*>(picture.constScanLine(tap.far));
    if (vector)
      mixRowsAvx2(a + plan.columnFirst, b + plan.columnFirst, tap, mixed, plan.columns);
    else
      mixRowsPlain(a + plan.columnFirst, b + plan.columnFirst, tap, mixed, plan.columns);
    const double rowCover =
        draw.edges == Edges::Sharp ? 1.0 : coveredPart(y, draw.area.top(), draw.area.bottom());
    auto* row = reinterpret_cast<uint32_t*>(bits + y * stride);
    if (vector)
      drawRowAvx2(row, mixed, plan, rowCover);
    else
      drawRowPlain(row, mixed, plan, rowCover);
  }
}

}  // namespace solvane
