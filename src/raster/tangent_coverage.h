// The part of a pixel that a disc of radius integratedBelowRadius or more covers, taken as the
// part inside the tangent at the circle's point nearest the pixel's centre.
//
// That point lies within half a diagonal (0.71) of every point of the square, where the arc
// falls from the tangent by at most t^2 / 2r at t along it, so the area is off by at most
// 2 * 0.71^3 / 6r = 0.118 / r: under 1/255 from a radius of 32 (and the exact integral, whose
// terms grow as r^2, would lose more than that to rounding on huge discs).
#pragma once

#include "raster/lanes.h"

namespace goldspiral {

// The disc's thresholds: a pixel whose centre lies farther than half its diagonal inside the
// circle is covered whole, one farther outside not at all (compared squared).
struct TangentDisc {
  explicit TangentDisc(double radius)
      : r(radius),
        wholeWithin(r >= halfDiagonal ? (r - halfDiagonal) * (r - halfDiagonal) : -1),
        noneBeyond((r + halfDiagonal) * (r + halfDiagonal)) {}
  static constexpr double halfDiagonal = 0.70710678118654757;
  double r, wholeWithin, noneBeyond;
};

// The coverage, 0 … 1, of the pixels whose centres lie (px, py) from the disc's centre, four at
// a time. With m and n the larger and smaller of |px| and |py| and D the distance, the tangent's
// normal is (m / D, n / D), and one division gives both. Every case is worked out in every lane
// and each lane's own taken, so that no pixel waits on a guessed branch.
GOLDSPIRAL_LANES_INLINE Lanes tangentCoverage(const TangentDisc& disc, Lanes px, Lanes py) {
  const Lanes squared = px * px + py * py;
  const Lanes distance = squareRoot(squared);
  const Lanes ax = magnitude(px), ay = magnitude(py);
  const Lanes m = ax < ay ? ay : ax, n = ay < ax ? ay : ax;
  const Lanes perM = 1 / (distance * m);           // 1 / (D m): D / m is D^2 / (D m)
  const Lanes a = m * m * perM, b = n * m * perM;  // m / D, n / D
  const Lanes d = disc.r - distance, absD = magnitude(d);
  const Lanes reach = (a + b) / 2;
  // The edge crosses two opposite sides of the pixel, or cuts off a corner.
  const Lanes across = 0.5 + d * distance * distance * perM;
  const Lanes t = reach - absD, corner = t * t / (2 * a * b);
  Lanes coverage = absD <= (a - b) / 2 ? across : d > 0 ? 1 - corner : corner;
  coverage = d <= -reach ? splat(0) : coverage;
  coverage = d >= reach ? splat(1) : coverage;
  coverage = squared >= disc.noneBeyond ? splat(0) : coverage;
  return squared <= disc.wholeWithin ? splat(1) : coverage;
}

}  // namespace goldspiral
