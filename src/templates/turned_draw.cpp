// Pictures turned about a vertical (or horizontal) axis in perspective. Such a turn keeps every
// column (row) of the picture one column (row) of the target: along a target column the picture
// column sampled stays the same, and the place within it moves linearly down the column. So the
// division of perspective is made once per column instead of once per pixel, and the rest is
// the bilinear sampling and blending of scaled pictures.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "templates/pixel_blend.h"
#include "templates/scaled_draw.h"

namespace solvane {

namespace {

using namespace pixels;

// Points this close to the eye's plane or behind it are not drawn, as Qt clips them.
constexpr double kNearPlane = 0.000001;

// The target pixels i whose centres map inside (0, size] of the picture along a line, for a
// position slope · (i + 0.5) + offset + 0.5 (the edge of the picture at 0).
std::pair<int, int> pixelsInside(double slope, double offset, double size) {
  if (slope == 0) return {INT_MAX, INT_MIN};
  const double a = (-0.5 - offset) / slope, b = (size - 0.5 - offset) / slope;
  if (slope > 0) return {int(std::floor(a + 0.5)), int(std::floor(b + 0.5))};
  return {int(std::floor(b + 0.5)), int(std::floor(a + 0.5))};
}

// The geometry of one turned draw in terms of lines: target columns for a vertical axis, rows
// for a horizontal one. Along a line the picture position across the axis is fixed (`fixed`);
// down the line, at target pixel j, the position along the axis is slope · (j + 0.5) + offset.
// Positions are in picture pixels with pixel centres on whole numbers. Each line draws the
// target pixels first ... end - 1; the arrays are padded to whole blocks of 8 with empty lines.
struct TurnPlan {
  bool vertical = true;
  int opacity256 = 256;
  int lineFrom = 0;              // the target column (row) of line 0
  int used0 = 0, used1 = 0;      // the lines that draw anything
  int across0 = 0, across1 = 0;  // the target pixels down the lines that any line draws
  std::vector<float> fixed, slope, offset;
  std::vector<int32_t> first, end;

  void resize(int lines) {
    const size_t padded = size_t((lines + 7) / 8 * 8);
    fixed.assign(padded, 0);
    slope.assign(padded, 0);
    offset.assign(padded, 0);
    first.assign(padded, INT_MAX);
    end.assign(padded, INT_MIN);
  }
};

// The entries of a transform in the terms of a vertical axis: for a horizontal axis, x and y
// swap places.
struct AxisMatrix {
  double m11, m22, m13, m31, m32, m33;
  double m12;  // how far along the axis the picture's place moves the lines' pixels across it
};

// Lines from .. to - 1 of `plan` for a picture of `picture` pixels over `rect`, both given in
// the terms of a vertical axis; down the lines only target pixels across0 .. across1 - 1.
void planLines(TurnPlan& plan, const AxisMatrix& m, QRectF rect, QSizeF picture, int from, int to,
               int across0, int across1) {
  plan.lineFrom = from;
  plan.resize(to - from);
  plan.used0 = to;
  plan.used1 = from;
  plan.across0 = across1;
  plan.across1 = across0;
  const double scaleAlong = picture.width() / rect.width();
  const double scaleAcross = picture.height() / rect.height();
  for (int i = from; i < to; ++i) {
    const double centre = i + 0.5;
    const double den = centre * m.m13 - m.m11;
    if (den == 0) continue;
    const double x = (m.m31 - centre * m.m33) / den;
    const double w = m.m13 * x + m.m33;
    if (w <= kNearPlane) continue;
    const double p = (x - rect.left()) * scaleAlong;
    // Centres strictly inside at the near edge, up to the far edge included, as Qt rasterizes.
    if (!(p > 0 && p <= picture.width())) continue;
    const double slope = w / m.m22 * scaleAcross;
    const double offset = (-(m.m12 * x + m.m32) / m.m22 - rect.top()) * scaleAcross - 0.5;
    const auto [first, end] = pixelsInside(slope, offset, picture.height());
    const size_t k = size_t(i - from);
    plan.first[k] = std::max(first, across0);
    plan.end[k] = std::min(end, across1);
    if (plan.first[k] >= plan.end[k]) continue;
    plan.fixed[k] = float(p - 0.5);
    plan.slope[k] = float(slope);
    plan.offset[k] = float(offset);
    plan.used0 = std::min(plan.used0, i);
    plan.used1 = i + 1;
    plan.across0 = std::min(plan.across0, plan.first[k]);
    plan.across1 = std::max(plan.across1, plan.end[k]);
  }
}

bool planTurn(const QImage& target, const QImage& picture, const QRectF& rect, const QTransform& t,
              double opacity, const QRect& clip, TurnPlan& plan) {
  if (rect.isEmpty()) return false;
  QRect bounds = target.rect();
  if (!clip.isEmpty()) bounds &= clip;
  plan.opacity256 = opacityOf(opacity);
  if (bounds.isEmpty() || plan.opacity256 == 0) return false;
  plan.vertical = t.m21() == 0 && t.m23() == 0;
  if (plan.vertical)
    planLines(plan, {t.m11(), t.m22(), t.m13(), t.m31(), t.m32(), t.m33(), t.m12()}, rect,
              QSizeF(picture.size()), bounds.left(), bounds.right() + 1, bounds.top(),
              bounds.bottom() + 1);
  else
    planLines(plan, {t.m22(), t.m11(), t.m23(), t.m32(), t.m31(), t.m33(), t.m21()},
              QRectF(rect.top(), rect.left(), rect.height(), rect.width()),
              QSizeF(picture.size()).transposed(), bounds.top(), bounds.bottom() + 1, bounds.left(),
              bounds.right() + 1);
  return plan.used0 < plan.used1;
}

// A picture seen as rows of 32-bit pixels.
struct Source {
  const uint32_t* bits;
  int stride;  // in pixels
  int lastColumn, lastRow;
};

inline uint32_t sample(const Source& s, float x, float y) {
  const Tap tx = tapAt(x, 0, s.lastColumn), ty = tapAt(y, 0, s.lastRow);
  const uint32_t* top = s.bits + ptrdiff_t(ty.near) * s.stride;
  const uint32_t* bottom = s.bits + ptrdiff_t(ty.far) * s.stride;
  const uint32_t wy0 = uint32_t(ty.nearWeight()), wy1 = uint32_t(ty.farWeight());
  const uint32_t left = mix(top[tx.near], bottom[tx.near], wy0, wy1);
  const uint32_t right = mix(top[tx.far], bottom[tx.far], wy0, wy1);
  return mix(left, right, uint32_t(tx.nearWeight()), uint32_t(tx.farWeight()));
}

// Pixel j down line k: sampled and blended, when the line draws it.
void drawPixel(uint32_t* dest, const Source& s, const TurnPlan& plan, size_t k, int j, int alpha) {
  if (j < plan.first[k] || j >= plan.end[k]) return;
  const float along = plan.fixed[k];
  const float across = std::fmaf(plan.slope[k], float(j) + 0.5f, plan.offset[k]);
  const uint32_t pixel = plan.vertical ? sample(s, along, across) : sample(s, across, along);
  *dest = over(*dest, pixel, uint32_t(alpha));
}

#if defined(__x86_64__)

// Taps of 8 positions at once, as tapAt makes them one by one.
SOLVANE_BLEND_AVX2 void taps8(__m256 position, int last, __m256i& near, __m256i& far,
                              __m256i& weights) {
  const __m256 whole = _mm256_floor_ps(position);
  __m256i index = _mm256_cvttps_epi32(whole);
  __m256i weight = _mm256_cvttps_epi32(
      _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(position, whole), _mm256_set1_ps(float(kWhole))),
                    _mm256_set1_ps(0.5f)));
  const __m256i full = _mm256_cmpeq_epi32(weight, _mm256_set1_epi32(kWhole));
  index = _mm256_sub_epi32(index, full);  // full is -1 where the sample rounds to the next pixel
  weight = _mm256_andnot_si256(full, weight);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lastIndex = _mm256_set1_epi32(last);
  near = _mm256_min_epi32(_mm256_max_epi32(index, zero), lastIndex);
  const __m256i nextIndex = _mm256_min_epi32(
      _mm256_max_epi32(_mm256_add_epi32(index, _mm256_set1_epi32(1)), zero), lastIndex);
  const __m256i onPixel = _mm256_cmpeq_epi32(weight, zero);
  far = _mm256_blendv_epi8(nextIndex, near, onPixel);
  const __m256i w0 = _mm256_blendv_epi8(_mm256_sub_epi32(_mm256_set1_epi32(kWhole), weight),
                                        _mm256_set1_epi32(kWhole / 2), onPixel);
  const __m256i w1 = _mm256_blendv_epi8(weight, _mm256_set1_epi32(kWhole / 2), onPixel);
  weights =
      _mm256_mullo_epi32(_mm256_or_si256(w0, _mm256_slli_epi32(w1, 8)), _mm256_set1_epi32(0x10001));
}

// 8 pixels sampled at (x, y) and blended where `drawn` is set.
SOLVANE_BLEND_AVX2 void sample8(uint32_t* dest, const Source& s, __m256 x, __m256 y, __m256i drawn,
                                int alpha) {
  __m256i nearX, farX, weightsX, nearY, farY, weightsY;
  taps8(x, s.lastColumn, nearX, farX, weightsX);
  taps8(y, s.lastRow, nearY, farY, weightsY);
  const __m256i stride = _mm256_set1_epi32(s.stride);
  const __m256i top = _mm256_mullo_epi32(nearY, stride);
  const __m256i bottom = _mm256_mullo_epi32(farY, stride);
  const int* bits = reinterpret_cast<const int*>(s.bits);
  const __m256i topLeft = _mm256_i32gather_epi32(bits, _mm256_add_epi32(top, nearX), 4);
  const __m256i topRight = _mm256_i32gather_epi32(bits, _mm256_add_epi32(top, farX), 4);
  const __m256i bottomLeft = _mm256_i32gather_epi32(bits, _mm256_add_epi32(bottom, nearX), 4);
  const __m256i bottomRight = _mm256_i32gather_epi32(bits, _mm256_add_epi32(bottom, farX), 4);
  const __m256i left = mix8(topLeft, bottomLeft, weightsY);
  const __m256i right = mix8(topRight, bottomRight, weightsY);
  blend8(dest, _mm256_and_si256(mix8(left, right, weightsX), drawn), alpha);
}

// A vertical axis: a strip of 8 target columns from column x (line k), top to bottom, each
// column with its own line. Strip by strip, the picture's pixels a strip reads stay in the
// caches from one row to the next, which gathering along whole target rows would not allow.
__attribute__((target("avx2,fma"))) void drawStripVertical(uchar* bits, qsizetype stride,
                                                           const Source& s, const TurnPlan& plan,
                                                           int x, int alpha) {
  const size_t k = size_t(x - plan.lineFrom);
  const int* firsts = &plan.first[k];
  const int* ends = &plan.end[k];
  const int top = *std::min_element(firsts, firsts + 8);
  const int bottom = *std::max_element(ends, ends + 8);
  const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(firsts));
  const __m256i end = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ends));
  const __m256 fixed = _mm256_loadu_ps(&plan.fixed[k]);
  const __m256 slope = _mm256_loadu_ps(&plan.slope[k]);
  const __m256 offset = _mm256_loadu_ps(&plan.offset[k]);
  for (int y = top; y < bottom; ++y) {
    const __m256i down = _mm256_set1_epi32(y);
    const __m256i drawn =
        _mm256_andnot_si256(_mm256_cmpgt_epi32(first, down), _mm256_cmpgt_epi32(end, down));
    const __m256 across = _mm256_fmadd_ps(slope, _mm256_set1_ps(float(y) + 0.5f), offset);
    sample8(reinterpret_cast<uint32_t*>(bits + y * stride) + x, s, fixed, across, drawn, alpha);
  }
}

// A horizontal axis: line k is target row y, 8 of its pixels at a time. Returns the pixels done.
__attribute__((target("avx2,fma"))) int drawRowHorizontal(uint32_t* row, const Source& s,
                                                          const TurnPlan& plan, size_t k,
                                                          int alpha) {
  const int first = plan.first[k], count = plan.end[k] - first;
  const __m256 fixed = _mm256_set1_ps(plan.fixed[k]);
  const __m256 slope = _mm256_set1_ps(plan.slope[k]), offset = _mm256_set1_ps(plan.offset[k]);
  const __m256 steps = _mm256_setr_ps(0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f);
  const __m256i all = _mm256_set1_epi32(-1);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256 centre = _mm256_add_ps(_mm256_set1_ps(float(first + i)), steps);
    sample8(row + first + i, s, _mm256_fmadd_ps(slope, centre, offset), fixed, all, alpha);
  }
  return i;
}

#else

void drawStripVertical(uchar*, qsizetype, const Source&, const TurnPlan&, int, int) {}
int drawRowHorizontal(uint32_t*, const Source&, const TurnPlan&, size_t, int) { return 0; }

#endif

}  // namespace

bool turnsAboutAnAxis(const QTransform& t) {
  // Target x depending on picture x alone keeps columns vertical (a vertical axis); target y
  // on picture y alone keeps rows horizontal.
  const bool vertical = t.m21() == 0 && t.m23() == 0;
  const bool horizontal = t.m12() == 0 && t.m13() == 0;
  return (vertical || horizontal) && t.m11() != 0 && t.m22() != 0;
}

void drawTurned(QImage& target, const QImage& picture, const QRectF& rect,
                const QTransform& toTarget, double opacity, const QRect& clip, DrawLoops loops) {
  TurnPlan plan;
  if (!planTurn(target, picture, rect, toTarget, opacity, clip, plan)) return;
  const bool vector = loops == DrawLoops::Best && hasVectorLoops();
  const Source source{reinterpret_cast<const uint32_t*>(picture.constBits()),
                      int(picture.bytesPerLine() / 4), picture.width() - 1, picture.height() - 1};
  const int alpha = constAlpha(255, plan.opacity256);
  const qsizetype stride = target.bytesPerLine();
  uchar* bits = target.bits();
  if (plan.vertical) {
    int x = plan.used0;
    if (vector)
      for (; x + 8 <= plan.used1; x += 8) drawStripVertical(bits, stride, source, plan, x, alpha);
    for (; x < plan.used1; ++x) {
      const size_t k = size_t(x - plan.lineFrom);
      for (int y = plan.first[k]; y < plan.end[k]; ++y)
        drawPixel(reinterpret_cast<uint32_t*>(bits + y * stride) + x, source, plan, k, y, alpha);
    }
    return;
  }
  for (int y = plan.used0; y < plan.used1; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(bits + y * stride);
    const size_t k = size_t(y - plan.lineFrom);
    if (plan.first[k] >= plan.end[k]) continue;
    const int done = vector ? drawRowHorizontal(row, source, plan, k, alpha) : 0;
    for (int x = plan.first[k] + done; x < plan.end[k]; ++x)
      drawPixel(row + x, source, plan, k, x, alpha);
  }
}

}  // namespace solvane
