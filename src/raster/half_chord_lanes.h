// The integral of a disc's half chord, four places at a time.
#pragma once

#include "raster/lanes.h"

namespace goldspiral {

// asin(1), as the library gives it.
constexpr double halfPi = 1.5707963267948966;

// asin(w) for 0 <= w <= 1/sqrt(2): w + w^3 p(w^2), p of degree 9 fitted at Chebyshev points of
// w^2 in 0 … 1/2 and summed in pairs (Estrin's scheme: four multiplies deep, not nine). Within
// 1.3e-10 of the true arcsine there, so that the area of a pixel of a disc of radius under 32,
// where it is weighted by r^2 / 2, is within 2e-7.
GOLDSPIRAL_LANES_INLINE Lanes arcsineUpToHalfRoot2(Lanes w) {
  constexpr double k[] = {0.16666666641531405,  0.0750000978193083,   0.044636609382491185, 0.0305356212388823,
                          0.02047160416013858,  0.030659423379443385, -0.04149974625648145, 0.14932386027465344,
                          -0.18225400624305013, 0.13047642181365443};
  const Lanes v = w * w, v2 = v * v, v4 = v2 * v2;
  const Lanes low = (k[0] + k[1] * v) + v2 * (k[2] + k[3] * v);
  const Lanes middle = (k[4] + k[5] * v) + v2 * (k[6] + k[7] * v);
  const Lanes p = low + v4 * (middle + v4 * (k[8] + k[9] * v));
  return w + w * v * p;
}

// The integral of the half chord sqrt(r^2 - t^2) over t from 0 to x, for |x| <= r, given
// q = sqrt(r^2 - x^2): (x q + r^2 asin(x / r)) / 2. Where |x| / r passes 1/sqrt(2), the arcsine is
// taken as pi/2 less that of q / r, which then lies below it.
GOLDSPIRAL_LANES_INLINE Lanes halfChordIntegral(Lanes x, Lanes q, double r, double invR) {
  const Lanes a = magnitude(x) * invR, b = q * invR;
  const Lanes w = smaller(a, b);
  Lanes angle = arcsineUpToHalfRoot2(w);
  angle = a <= b ? angle : halfPi - angle;
  angle = x < 0 ? -angle : angle;
  return 0.5 * (x * q + r * r * angle);
}


}  // namespace goldspiral
