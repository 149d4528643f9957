// Storing one pixel value along a run of the picture: sixteen pixels a store where the processor
// has AVX-512, the last store masked to the run's end; otherwise a loop g++ vectorises at -O3.
#include "raster/fill_box.h"

#include "base/processor_features.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace goldspiral {
namespace {

void fillOneByOne(std::uint32_t* first, std::size_t count, std::uint32_t pixel) {
  for (std::size_t i = 0; i < count; ++i) first[i] = pixel;
}

#if defined(__x86_64__)
__attribute__((target("avx512f"))) void fillBySixteen(std::uint32_t* first, std::size_t count, std::uint32_t pixel) {
  const __m512i value = _mm512_set1_epi32(static_cast<int>(pixel));
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) _mm512_storeu_si512(first + i, value);
  if (i < count) _mm512_mask_storeu_epi32(first + i, static_cast<__mmask16>((1u << (count - i)) - 1), value);
}
#endif

}  // namespace

bool fillLanesAvailable(FillLanes lanes) {
#if defined(__x86_64__)
  return lanes == FillLanes::One || hasAvx512();
#else
  return lanes == FillLanes::One;
#endif
}

void fillPixelsBy(FillLanes lanes, std::uint32_t* first, std::size_t count, std::uint32_t pixel) {
#if defined(__x86_64__)
  if (lanes == FillLanes::Sixteen && hasAvx512()) return fillBySixteen(first, count, pixel);
#endif
  (void)lanes;
  fillOneByOne(first, count, pixel);
}

void fillPixels(std::uint32_t* first, std::size_t count, std::uint32_t pixel) {
#if defined(__x86_64__)
  static const auto chosen = hasAvx512() ? fillBySixteen : fillOneByOne;
  chosen(first, count, pixel);
#else
  fillOneByOne(first, count, pixel);
#endif
}

}  // namespace goldspiral
