#include "encode/yuv420_conversion.h"

#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace solvane {
namespace {

// Coefficients in 1/256 (luma 16 … 235, chroma 16 … 240). Every sum below stays non-negative
// and within a byte after its shift, so the vector loops may pack with saturation and still
// give exactly the plain loops' bytes.
struct Matrix {
  int yr, yg, yb;
  int ur, ug, ub;
  int vr, vg, vb;
};
constexpr Matrix kBt601{66, 129, 25, -38, -74, 112, 112, -94, -18};
constexpr Matrix kBt709{47, 157, 16, -26, -86, 112, 112, -102, -10};
constexpr int kLumaBias = 128 + (16 << 8);
constexpr int kChromaBias = 512 + (128 << 10);  // chroma sums four pixels: two more bits

void lumaRow(const uint8_t* __restrict bgra, uint8_t* __restrict y, int from, int width,
             const Matrix& m) {
  for (int x = from; x < width; ++x) {
    const int b = bgra[4 * x], g = bgra[4 * x + 1], r = bgra[4 * x + 2];
    y[x] = static_cast<uint8_t>((m.yr * r + m.yg * g + m.yb * b + kLumaBias) >> 8);
  }
}

void chromaRow(const uint8_t* __restrict top, const uint8_t* __restrict bottom,
               uint8_t* __restrict u, uint8_t* __restrict v, int from, int chromaWidth,
               const Matrix& m) {
  for (int x = from; x < chromaWidth; ++x) {
    const int b = top[8 * x] + top[8 * x + 4] + bottom[8 * x] + bottom[8 * x + 4];
    const int g = top[8 * x + 1] + top[8 * x + 5] + bottom[8 * x + 1] + bottom[8 * x + 5];
    const int r = top[8 * x + 2] + top[8 * x + 6] + bottom[8 * x + 2] + bottom[8 * x + 6];
    u[x] = static_cast<uint8_t>((m.ur * r + m.ug * g + m.ub * b + kChromaBias) >> 10);
    v[x] = static_cast<uint8_t>((m.vr * r + m.vg * g + m.vb * b + kChromaBias) >> 10);
  }
}

#if defined(__x86_64__)

// Pixels widened to 16 bits and multiplied pairwise (b·cb + g·cg, r·cr + a·0) give two sums per
// pixel; one horizontal add makes them the pixel's weighted sum. The adds and packs work within
// each 128-bit half, so the results come out with their 4-byte groups interleaved; one
// permutation puts them back in order. Each pair of rows is read once, for its luma and chroma.
#define SOLVANE_AVX2 __attribute__((target("avx2"), always_inline)) inline

SOLVANE_AVX2 __m256i weights(int b, int g, int r) {
  return _mm256_setr_epi16(b, g, r, 0, b, g, r, 0, b, g, r, 0, b, g, r, 0);
}

// The weighted sums of 8 pixels given as their low and high pairs, in the order 0-3 | 4-7.
SOLVANE_AVX2 __m256i weightedSums(__m256i lowPairs, __m256i highPairs, __m256i w) {
  return _mm256_hadd_epi32(_mm256_madd_epi16(lowPairs, w), _mm256_madd_epi16(highPairs, w));
}

// Luma of 32 pixels, in order.
SOLVANE_AVX2 __m256i luma32(const __m256i (&pixels)[4], __m256i w) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i bias = _mm256_set1_epi32(kLumaBias);
  __m256i sums[4];
  for (int i = 0; i < 4; ++i) {
    const __m256i s = weightedSums(_mm256_unpacklo_epi8(pixels[i], zero),
                                   _mm256_unpackhi_epi8(pixels[i], zero), w);
    sums[i] = _mm256_srli_epi32(_mm256_add_epi32(s, bias), 8);
  }
  const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(sums[0], sums[1]),
                                            _mm256_packus_epi32(sums[2], sums[3]));
  return _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
}

// The weighted sums of 8 columns of two rows, in the order 0-3 | 4-7.
SOLVANE_AVX2 __m256i columnSums(__m256i top, __m256i bottom, __m256i w) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i low =
      _mm256_add_epi16(_mm256_unpacklo_epi8(top, zero), _mm256_unpacklo_epi8(bottom, zero));
  const __m256i high =
      _mm256_add_epi16(_mm256_unpackhi_epi8(top, zero), _mm256_unpackhi_epi8(bottom, zero));
  return weightedSums(low, high, w);
}

// One chroma plane's 8 samples from 16 pixels of two rows (8 in `*0`, 8 in `*1`): the
// weighted sums over each 2 x 2 block, shifted, in order.
SOLVANE_AVX2 __m256i chroma8(__m256i top0, __m256i bottom0, __m256i top1, __m256i bottom1,
                             __m256i w) {
  // Adjacent columns summed: samples 0, 1, 4, 5 | 2, 3, 6, 7.
  const __m256i samples =
      _mm256_hadd_epi32(columnSums(top0, bottom0, w), columnSums(top1, bottom1, w));
  const __m256i shifted =
      _mm256_srai_epi32(_mm256_add_epi32(samples, _mm256_set1_epi32(kChromaBias)), 10);
  return _mm256_permutevar8x32_epi32(shifted, _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
}

// Converts two rows 32 pixels at a time and returns the first column it left to the plain loops.
__attribute__((target("avx2"))) int rowPairAvx2(const uint8_t* top, const uint8_t* bottom,
                                                uint8_t* yTop, uint8_t* yBottom, uint8_t* u,
                                                uint8_t* v, int width, const Matrix& m) {
  const __m256i wy = weights(m.yb, m.yg, m.yr);
  const __m256i wu = weights(m.ub, m.ug, m.ur);
  const __m256i wv = weights(m.vb, m.vg, m.vr);
  int x = 0;
  for (; x + 32 <= width; x += 32) {
    __m256i t[4], b[4];
    for (int i = 0; i < 4; ++i) {
      t[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + 4 * x + 32 * i));
      b[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + 4 * x + 32 * i));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(yTop + x), luma32(t, wy));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(yBottom + x), luma32(b, wy));
    const __m256i uWords = _mm256_packus_epi32(chroma8(t[0], b[0], t[1], b[1], wu),
                                               chroma8(t[2], b[2], t[3], b[3], wu));
    const __m256i vWords = _mm256_packus_epi32(chroma8(t[0], b[0], t[1], b[1], wv),
                                               chroma8(t[2], b[2], t[3], b[3], wv));
    // Packed, the groups of four come as u 0-3, u 8-11, v 0-3, v 8-11 | u 4-7, u 12-15, v 4-7,
    // v 12-15; the permutation makes them the 16 u bytes, then the 16 v bytes.
    const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(uWords, vWords),
                                                      _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(u + x / 2), _mm256_castsi256_si128(bytes));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(v + x / 2), _mm256_extracti128_si256(bytes, 1));
  }
  return x;
}

bool hasAvx2() { return __builtin_cpu_supports("avx2"); }

#else

int rowPairAvx2(const uint8_t*, const uint8_t*, uint8_t*, uint8_t*, uint8_t*, uint8_t*, int,
                const Matrix&) {
  return 0;
}
bool hasAvx2() { return false; }

#endif

template <const Matrix& M>
void convert(const QImage& source, AVFrame* frame, bool vector) {
  const int chromaWidth = frame->width / 2;
  for (int row = 0; row < frame->height; row += 2) {
    const uint8_t* top = source.constScanLine(row);
    const uint8_t* bottom = source.constScanLine(row + 1);
    uint8_t* yTop = frame->data[0] + row * frame->linesize[0];
    uint8_t* yBottom = yTop + frame->linesize[0];
    uint8_t* u = frame->data[1] + (row / 2) * frame->linesize[1];
    uint8_t* v = frame->data[2] + (row / 2) * frame->linesize[2];
    // The vector loop returns where it stopped; the plain loops finish the rows.
    const int from = vector ? rowPairAvx2(top, bottom, yTop, yBottom, u, v, frame->width, M) : 0;
    lumaRow(top, yTop, from, frame->width, M);
    lumaRow(bottom, yBottom, from, frame->width, M);
    chromaRow(top, bottom, u, v, from / 2, chromaWidth, M);
  }
}

}  // namespace

void bgraToYuv420(const QImage& source, AVFrame* frame, YuvMatrix matrix, bool allowVector) {
  static const bool avx2 = hasAvx2();
  const bool vector = allowVector && avx2;
  if (matrix == YuvMatrix::Bt709)
    convert<kBt709>(source, frame, vector);
  else
    convert<kBt601>(source, frame, vector);
}

}  // namespace solvane
