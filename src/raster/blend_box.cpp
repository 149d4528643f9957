// The box blend, one, four or sixteen pixels at a time. Each channel is worked in a 16-bit lane
// as the scalar blend works it: s * a + d * (255 - a) + 128 stays below 2^16, and
// (x + (x >> 8)) >> 8 is its exact division by 255.
#include "raster/blend_box.h"

#include <initializer_list>

#include "raster/blend.h"
#include "base/processor_features.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define GOLDSPIRAL_X86 1
#endif

namespace goldspiral {
namespace {

void blendOneByOne(std::uint32_t* line, const std::uint8_t* coverage, int count, std::uint32_t src) {
  for (int i = 0; i < count; ++i)
    if (coverage[i] != 0) line[i] = blend(line[i], src, coverage[i]);
}

void boxOneByOne(std::uint32_t* line, std::ptrdiff_t stride, const std::uint8_t* coverage, int width, int rows,
                 std::uint32_t src) {
  for (int r = 0; r < rows; ++r, line += stride, coverage += width) blendOneByOne(line, coverage, width, src);
}

#if defined(GOLDSPIRAL_X86)

void blendByFour(std::uint32_t* line, const std::uint8_t* coverage, int count, std::uint32_t src) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i colour = _mm_set1_epi32(static_cast<int>(src));
  const __m128i s = _mm_unpacklo_epi8(colour, zero);
  const auto mix = [&](__m128i d16, __m128i a16) {
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(s, a16), _mm_mullo_epi16(d16, _mm_sub_epi16(full, a16)));
    x = _mm_add_epi16(x, half);
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
  };
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    std::uint32_t four;
    __builtin_memcpy(&four, coverage + i, 4);
    if (four == 0) continue;
    if (four == ~0u) {  // opaque: the colour itself
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line + i), colour);
      continue;
    }
    // Each pixel's coverage in the four bytes of its pixel.
    __m128i a = _mm_cvtsi32_si128(static_cast<int>(four));
    a = _mm_unpacklo_epi8(a, a);
    a = _mm_unpacklo_epi16(a, a);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i));
    const __m128i low = mix(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(a, zero));
    const __m128i high = mix(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(a, zero));
    const __m128i mixed = _mm_or_si128(_mm_packus_epi16(low, high), opaque);
    const __m128i untouched = _mm_cmpeq_epi8(a, zero);  // all four bytes of a pixel alike
    _mm_storeu_si128(reinterpret_cast<__m128i*>(line + i), _mm_or_si128(_mm_and_si128(untouched, d), _mm_andnot_si128(untouched, mixed)));
  }
  blendOneByOne(line + i, coverage + i, count - i, src);
}

void boxByFour(std::uint32_t* line, std::ptrdiff_t stride, const std::uint8_t* coverage, int width, int rows,
               std::uint32_t src) {
  for (int r = 0; r < rows; ++r, line += stride, coverage += width) blendByFour(line, coverage, width, src);
}

#define GOLDSPIRAL_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl")))

// Channels of src (s16) mixed over channels of the picture (d16) by coverages (a16).
GOLDSPIRAL_AVX512 inline __m512i mixBySixteen(__m512i s16, __m512i d16, __m512i a16) {
  __m512i x = _mm512_add_epi16(_mm512_mullo_epi16(s16, a16), _mm512_mullo_epi16(d16, _mm512_sub_epi16(_mm512_set1_epi16(255), a16)));
  x = _mm512_add_epi16(x, _mm512_set1_epi16(128));
  return _mm512_srli_epi16(_mm512_add_epi16(x, _mm512_srli_epi16(x, 8)), 8);
}

// Sixteen pixels a step; the last step's pixels past a row's end are masked off, read and
// written never, and so are those of coverage 0.
GOLDSPIRAL_AVX512 void boxBySixteen(std::uint32_t* line, std::ptrdiff_t stride, const std::uint8_t* coverage, int width,
                                    int rows, std::uint32_t src) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i opaque = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  const __m512i s = _mm512_unpacklo_epi8(_mm512_set1_epi32(static_cast<int>(src)), zero);
  // Within each 128-bit lane of four pixels, byte j of pixel p takes coverage byte 4 * lane + p.
  const __m512i spread = _mm512_set_epi8(15, 15, 15, 15, 14, 14, 14, 14, 13, 13, 13, 13, 12, 12, 12, 12,  //
                                         11, 11, 11, 11, 10, 10, 10, 10, 9, 9, 9, 9, 8, 8, 8, 8,          //
                                         7, 7, 7, 7, 6, 6, 6, 6, 5, 5, 5, 5, 4, 4, 4, 4,                  //
                                         3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0);
  for (int r = 0; r < rows; ++r, line += stride, coverage += width) {
    for (int i = 0; i < width; i += 16) {
      const auto inside = static_cast<__mmask16>(width - i >= 16 ? 0xFFFFu : (1u << (width - i)) - 1);
      const __m128i sixteen = _mm_maskz_loadu_epi8(inside, coverage + i);
      const __mmask16 inked = _mm_test_epi8_mask(sixteen, sixteen);
      if (inked == 0) continue;
      const __m512i a = _mm512_shuffle_epi8(_mm512_mask_broadcast_i32x4(zero, 0xFFFF, sixteen), spread);
      const __m512i d = _mm512_maskz_loadu_epi32(inked, line + i);
      const __m512i low = mixBySixteen(s, _mm512_unpacklo_epi8(d, zero), _mm512_unpacklo_epi8(a, zero));
      const __m512i high = mixBySixteen(s, _mm512_unpackhi_epi8(d, zero), _mm512_unpackhi_epi8(a, zero));
      _mm512_mask_storeu_epi32(line + i, inked, _mm512_or_si512(_mm512_packus_epi16(low, high), opaque));
    }
  }
}

#endif

using Box = void (*)(std::uint32_t*, std::ptrdiff_t, const std::uint8_t*, int, int, std::uint32_t);

Box boxOf(BlendLanes lanes) {
#if defined(GOLDSPIRAL_X86)
  if (lanes == BlendLanes::Sixteen) return boxBySixteen;
  if (lanes == BlendLanes::Four) return boxByFour;
#endif
  return boxOneByOne;
}

BlendLanes widest() {
  for (const BlendLanes lanes : {BlendLanes::Sixteen, BlendLanes::Four})
    if (blendLanesAvailable(lanes)) return lanes;
  return BlendLanes::One;
}

}  // namespace

bool blendLanesAvailable(BlendLanes lanes) {
#if defined(GOLDSPIRAL_X86)
  return lanes != BlendLanes::Sixteen || hasAvx512();  // SSE2 is part of every x86-64
#else
  return lanes == BlendLanes::One;
#endif
}

void blendBoxBy(BlendLanes lanes, std::uint32_t* line, std::ptrdiff_t stride, const std::uint8_t* coverage, int width,
                int rows, std::uint32_t src) {
  boxOf(lanes)(line, stride, coverage, width, rows, src);
}

void blendBox(std::uint32_t* line, std::ptrdiff_t stride, const std::uint8_t* coverage, int width, int rows,
              std::uint32_t src) {
  static const Box chosen = boxOf(widest());
  chosen(line, stride, coverage, width, rows, src);
}

}  // namespace goldspiral
