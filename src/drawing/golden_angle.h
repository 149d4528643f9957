// The golden angle, and the caption that shows it in units of 0.0001 degree.
#pragma once

#include <string>

namespace goldspiral {

// pi in the 80-bit extended format.
inline constexpr long double extendedPi = 3.14159265358979323846264338327950288L;

// 2 pi / (1 + phi) with phi = (sqrt 5 + 1) / 2, formed in extended precision and held as the
// double 2.3999632297286535 (bits 4003331FEBFA4BFC).
double goldenAngle();

// round(10000 * theta * 180 / pi) in decimal: "1375078".
std::string angleCaption(double theta);

}  // namespace goldspiral
