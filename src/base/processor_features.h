// Whether the processor running the program has the wide vector instructions some loops take.
#pragma once

namespace goldspiral {

// AVX-512 with byte and word lanes (F, BW and VL): sixteen pixels at a time. Checked once.
inline bool hasAvx512() {
#if defined(__x86_64__)
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
  }();
  return has;
#else
  return false;
#endif
}

}  // namespace goldspiral
