// Rounding and the 32-bit integer arithmetic of the drawing.
#pragma once

#include <cstdint>

namespace goldspiral {

// Nearest integer, ties to even (2.5 -> 2, 3.5 -> 4, -0.5 -> 0), as a 64-bit integer.
// Throws InvalidOperationError when the result does not fit in 64 bits or v is not a number.
std::int64_t roundHalfEven(long double v);

// The exact quotient num / den (den > 0) rounded to nearest, ties to even.
std::int64_t roundQuotientHalfEven(std::int64_t num, std::int64_t den);

// The low 32 bits of a 64-bit value, as the canvas receives coordinates, radii and sizes.
constexpr std::int32_t low32(std::int64_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

// 32-bit sums and differences wrap modulo 2^32, without undefined behaviour.
constexpr std::int32_t add32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t sub32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace goldspiral
