// The part of a pixel that a disc of radius integratedBelowRadius or more covers, taken as the
// part inside the tangent at the circle's point nearest the pixel's centre.
//
// That point lies within half a diagonal (0.71) of every point of the square, where the arc
// falls from the tangent by at most t^2 / 2r at t along it, so the area is off by at most
// 2 * 0.71^3 / 6r = 0.118 / r: under 1/255 from a radius of 32 (and the exact integral, whose
// terms grow as r^2, would lose more than that to rounding on huge discs).
#pragma once

#include <algorithm>
#include <cmath>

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

// The coverage of the pixel whose centre is (px, py) from the disc's centre: 0 … 1. With m and
// n the larger and smaller of |px| and |py| and D the distance, the tangent's normal is
// (m / D, n / D), and one division serves every term.
inline double tangentCoverage(const TangentDisc& disc, double px, double py) {
  const double squared = px * px + py * py;
  if (squared <= disc.wholeWithin) return 1;
  if (squared >= disc.noneBeyond) return 0;
  const double distance = std::sqrt(squared);
  const double m = std::max(std::abs(px), std::abs(py)), n = std::min(std::abs(px), std::abs(py));
  const double perM = 1 / (distance * m);          // 1 / (D m): D / m is D^2 / (D m)
  const double a = m * m * perM, b = n * m * perM;  // m / D, n / D
  const double d = disc.r - distance, absD = std::abs(d);
  const double reach = (a + b) / 2;
  if (d >= reach) return 1;
  if (d <= -reach) return 0;
  if (absD <= (a - b) / 2) return 0.5 + d * distance * distance * perM;  // the edge crosses two opposite sides
  const double t = reach - absD, corner = t * t / (2 * a * b);           // a corner cut off
  return d > 0 ? 1 - corner : corner;
}

// The same as the 0 … 255 the pixel is blended by.
inline unsigned tangentAlpha(const TangentDisc& disc, double px, double py) {
  return static_cast<unsigned>(tangentCoverage(disc, px, py) * 255 + 0.5);
}

}  // namespace goldspiral
