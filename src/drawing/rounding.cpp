// Rounding to nearest with ties to even, into 64 bits, the way every real becomes an integer here.
#include "drawing/rounding.h"

#include <cmath>

#include "drawing/drawing_errors.h"

namespace goldspiral {

std::int64_t roundHalfEven(long double v) {
  // rintl follows the current rounding mode, which the program never changes from
  // round-to-nearest-even. (nearbyintl would do the same, at several times the cost of
  // saving and restoring the floating-point environment.)
  const long double r = std::rint(v);
  constexpr long double lowest = -9223372036854775808.0L;  // -2^63, exact in long double
  if (!(r >= lowest && r < -lowest)) throw InvalidOperationError();
  return static_cast<std::int64_t>(r);
}

std::int64_t roundQuotientHalfEven(std::int64_t num, std::int64_t den) {
  std::int64_t q = num / den;  // truncated toward zero
  std::int64_t rem = num % den;
  if (rem == 0) return q;
  // Compare twice the remainder's magnitude with the divisor to pick the nearer integer.
  const std::int64_t twice = 2 * (rem < 0 ? -rem : rem);
  const std::int64_t away = rem < 0 ? q - 1 : q + 1;
  if (twice > den) return away;
  if (twice < den) return q;
  return (q % 2 == 0) ? q : away;
}

}  // namespace goldspiral
