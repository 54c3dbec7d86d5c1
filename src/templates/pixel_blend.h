#pragma once
// The pixel arithmetic shared by the drawing of scaled and turned pictures: bilinear taps with
// 7-bit weights, mixing, and Qt's rounding of source-over blending, pixel by pixel and, with
// AVX2, 8 pixels at a time. Both forms give the very same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "templates/scaled_draw.h"

namespace solvane::pixels {

// Bilinear weights have 7 bits, so that two of them multiply two 8-bit channels in one signed
// byte each (the vector loops' multiply-add takes unsigned bytes times signed ones).
constexpr int kWeightBits = 7;
constexpr int kWhole = 1 << kWeightBits;

// Two weights packed as the vector loops use them: bytes w0, w1, w0, w1.
inline uint32_t packWeights(int w0, int w1) {
  return uint32_t(w0) | uint32_t(w1) << 8 | uint32_t(w0) << 16 | uint32_t(w1) << 24;
}

// Where a target pixel samples the picture along one axis: two neighbouring picture pixels
// and their weights. A sample that falls on a pixel reads that pixel twice at half weight,
// since a single weight of 128 would not fit in a signed byte.
struct Tap {
  int32_t near = 0, far = 0;
  uint32_t weights = packWeights(kWhole / 2, kWhole / 2);
  int nearWeight() const { return int(weights & 0xff); }
  int farWeight() const { return int(weights >> 8 & 0xff); }
};

// The tap for a sample at `position` (picture pixels, pixel centres on whole numbers), reading
// only pixels first ... last: like Qt, the picture's edge pixels are repeated beyond it. Float
// arithmetic, so that the vector loops of turned pictures give the very same taps.
inline Tap tapAt(float position, int first, int last) {
  const float whole = std::floor(position);
  int index = int(whole);
  int weight = int((position - whole) * float(kWhole) + 0.5f);
  if (weight == kWhole) {
    ++index;
    weight = 0;
  }
  Tap tap;
  tap.near = std::clamp(index, first, last);
  tap.far = weight == 0 ? tap.near : std::clamp(index + 1, first, last);
  if (weight != 0) tap.weights = packWeights(kWhole - weight, weight);
  return tap;
}

// Two pixels mixed channel by channel, w0 + w1 = 128; red and blue, alpha and green each in
// one 32-bit multiply. Truncated, as Qt's bilinear filtering truncates: rounding would be
// nearer the exact mix but about a level brighter than what QPainter draws beside it.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t w0, uint32_t w1) {
  const uint32_t rb = (((a & 0xff00ff) * w0 + (b & 0xff00ff) * w1) >> 7) & 0xff00ff;
  const uint32_t ag = ((((a >> 8) & 0xff00ff) * w0 + ((b >> 8) & 0xff00ff) * w1) >> 7) & 0xff00ff;
  return rb | ag << 8;
}

// Every channel times a / 255, rounded as Qt's raster engine rounds it.
inline uint32_t byteMul(uint32_t x, uint32_t a) {
  uint32_t rb = (x & 0xff00ff) * a;
  rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
  uint32_t ag = ((x >> 8) & 0xff00ff) * a;
  ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
  return ag | rb;
}

// Source over with a constant alpha, as Qt blends.
inline uint32_t over(uint32_t dest, uint32_t source, uint32_t constAlpha) {
  if (constAlpha != 255) source = byteMul(source, constAlpha);
  return source + byteMul(dest, 255 - (source >> 24));
}

// Qt keeps a painter's opacity as a whole number out of 256, truncated, and scales the coverage
// of every span by it.
inline int opacityOf(double opacity) { return int(std::clamp(opacity, 0.0, 1.0) * 256); }
inline int constAlpha(int coverage, int opacity256) { return (coverage * opacity256) >> 8; }

// The part of the target pixel [i, i + 1) that lies inside [from, to).
inline double coveredPart(int i, double from, double to) {
  return std::clamp(std::min(to, i + 1.0) - std::max(from, double(i)), 0.0, 1.0);
}

// The target pixels along one axis that a picture over [from, to) touches: with sharp edges
// those whose centre lies inside (Qt takes from < centre <= to), with smooth ones every pixel
// it overlaps.
inline std::pair<int, int> pixelSpan(double from, double to, Edges edges) {
  if (edges == Edges::Sharp) return {int(std::floor(from + 0.5)), int(std::floor(to + 0.5))};
  return {int(std::floor(from)), int(std::ceil(to))};
}

inline bool hasVectorLoops() {
#if defined(__x86_64__)
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return has;
#else
  return false;
#endif
}

// Scratch memory of the drawing thread, kept between draws: frames draw hundreds of small
// pictures, and each would otherwise allocate.
template <typename T>
inline T* scratch(std::vector<T>& buffer, size_t size) {
  if (buffer.size() < size) buffer.resize(size);
  return buffer.data();
}

#if defined(__x86_64__)

#define SOLVANE_BLEND_AVX2 __attribute__((target("avx2,fma"), always_inline)) inline

// Pixels a and b of 8 lanes mixed with the packed weights of each lane (see packWeights):
// bytes of a and b interleave so that one multiply-add gives a·w0 + b·w1 for every channel.
SOLVANE_BLEND_AVX2 __m256i mix8(__m256i a, __m256i b, __m256i weights) {
  __m256i low =
      _mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, b), _mm256_unpacklo_epi32(weights, weights));
  __m256i high =
      _mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, b), _mm256_unpackhi_epi32(weights, weights));
  low = _mm256_srli_epi16(low, kWeightBits);
  high = _mm256_srli_epi16(high, kWeightBits);
  return _mm256_packus_epi16(low, high);
}

// Every channel of 8 pixels times its lane's factor / 255 (16-bit factors in the layout of the
// unpacked low and high halves), rounded as byteMul rounds.
SOLVANE_BLEND_AVX2 __m256i byteMul8(__m256i x, __m256i factorsLow, __m256i factorsHigh) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i half = _mm256_set1_epi16(0x80);
  __m256i low = _mm256_mullo_epi16(_mm256_unpacklo_epi8(x, zero), factorsLow);
  __m256i high = _mm256_mullo_epi16(_mm256_unpackhi_epi8(x, zero), factorsHigh);
  low = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(low, _mm256_srli_epi16(low, 8)), half),
                          8);
  high = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(high, _mm256_srli_epi16(high, 8)), half), 8);
  return _mm256_packus_epi16(low, high);
}

// Source over of 8 pixels with a constant alpha, as over() does it pixel by pixel.
SOLVANE_BLEND_AVX2 void blend8(uint32_t* dest, __m256i source, int alpha) {
  if (alpha != 255) {
    const __m256i factor = _mm256_set1_epi16(int16_t(alpha));
    source = byteMul8(source, factor, factor);
  }
  if (_mm256_testz_si256(source, source)) return;
  const __m256i alphaBits = _mm256_set1_epi32(int(0xff000000));
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(source, alphaBits), alphaBits)) ==
      -1) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest), source);
    return;
  }
  // 255 - alpha of each pixel, spread over its four 16-bit channels.
  const __m256i inverse = _mm256_xor_si256(source, _mm256_set1_epi32(-1));
  const __m256i spreadLow =
      _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3, -1,
                       3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  const __m256i spreadHigh = _mm256_add_epi8(spreadLow, _mm256_set1_epi16(8));
  const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest));
  const __m256i kept = byteMul8(d, _mm256_shuffle_epi8(inverse, spreadLow),
                                _mm256_shuffle_epi8(inverse, spreadHigh));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest), _mm256_add_epi8(source, kept));
}

#endif

}  // namespace solvane::pixels
