// Four doubles at a time: the vectors the discs' edges are worked out on.
//
// A function that works on them is built twice by g++, for processors with AVX2 and for every
// x86-64 (two SSE2 halves), the one chosen when the program starts (GOLDSPIRAL_LANE_BUILDS
// before it); clang, which the fuzzers are built with, builds the second alone.
// Neither build fuses a multiply into an add, so both give the same bits. Every function that
// takes or gives lanes, lambdas too, is always inlined into such a function
// (GOLDSPIRAL_LANES_INLINE): a vector passed between functions built for different processors
// would be passed in different registers, and the compiler's warning of that is off for these
// files. A file that uses them is compiled without errno for the square root (see
// src/CMakeLists.txt).
#pragma once

namespace goldspiral {

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define GOLDSPIRAL_LANE_BUILDS __attribute__((target_clones("avx2", "default")))
#else
#define GOLDSPIRAL_LANE_BUILDS
#endif
#define GOLDSPIRAL_LANES_INLINE [[gnu::always_inline]] inline

constexpr int lanes = 4;
using Lanes = double __attribute__((vector_size(lanes * sizeof(double))));

GOLDSPIRAL_LANES_INLINE Lanes splat(double v) { return Lanes{v, v, v, v}; }
GOLDSPIRAL_LANES_INLINE Lanes larger(Lanes a, Lanes b) { return a > b ? a : b; }
GOLDSPIRAL_LANES_INLINE Lanes smaller(Lanes a, Lanes b) { return a < b ? a : b; }
GOLDSPIRAL_LANES_INLINE Lanes magnitude(Lanes a) { return a < 0 ? -a : a; }
GOLDSPIRAL_LANES_INLINE Lanes squareRoot(Lanes v) {
  Lanes root;
  for (int i = 0; i < lanes; ++i) root[i] = __builtin_sqrt(v[i]);
  return root;
}
// The four after a's first: a's lanes 1 … 3, then b's lane 0.
GOLDSPIRAL_LANES_INLINE Lanes nextFour(Lanes a, Lanes b) { return __builtin_shufflevector(a, b, 1, 2, 3, 4); }
// Columns first … first + 3.
GOLDSPIRAL_LANES_INLINE Lanes columns(double first) { return Lanes{0, 1, 2, 3} + first; }

// Four lanes from v[0] on, and stored to out[0] on.
GOLDSPIRAL_LANES_INLINE Lanes load(const double* v) {
  Lanes l;
  __builtin_memcpy(&l, v, sizeof l);
  return l;
}
GOLDSPIRAL_LANES_INLINE void store(Lanes l, double* out) { __builtin_memcpy(out, &l, sizeof l); }

// floor(v) and ceil(v), for 0 <= v < 2^51: v rounded to a whole number by adding 2^52 (where a
// double's last bit is 1) and taking it away again, then moved down or up where it went past.
GOLDSPIRAL_LANES_INLINE Lanes roundedWhole(Lanes v) {
  constexpr double two52 = 4503599627370496.0;
  return (v + two52) - two52;
}
GOLDSPIRAL_LANES_INLINE Lanes floorOfPositive(Lanes v) {
  const Lanes whole = roundedWhole(v);
  return whole > v ? whole - 1 : whole;
}
GOLDSPIRAL_LANES_INLINE Lanes ceilOfPositive(Lanes v) {
  const Lanes whole = roundedWhole(v);
  return whole < v ? whole + 1 : whole;
}

}  // namespace goldspiral
