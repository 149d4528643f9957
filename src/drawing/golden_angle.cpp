// The golden angle in extended precision.
#include "drawing/golden_angle.h"

#include <cmath>

#include "drawing/rounding.h"

namespace goldspiral {

double goldenAngle() {
  const long double phi = (std::sqrt(5.0L) + 1.0L) / 2.0L;
  return static_cast<double>(2.0L * extendedPi / (1.0L + phi));
}

std::string angleCaption(double theta) {
  return std::to_string(roundHalfEven(((10000.0L * theta) * 180.0L) / extendedPi));
}

}  // namespace goldspiral
