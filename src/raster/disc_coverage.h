// The part of each pixel's square that a disc covers, worked out for a run of a row's pixels at
// once: four columns at a time, on the processor's widest lanes.
#pragma once

#include <cstdint>

#include "geometry/exact_disc.h"

namespace goldspiral {

// A line between two rows of pixels, y: its distance from the disc's centre t = y - cy, the half
// chord c = sqrt(r^2 - t^2) the disc has along it (-1 where the line misses the disc) and, for a
// disc whose edges are integrated, the integral of the half chord from 0 to c.
struct DiscLine {
  double t, chord, area;
};

// Below this radius a pixel's area is integrated exactly; above it the edge across one pixel is
// taken as the tangent at the point of the circle nearest the pixel's centre (see
// disc_coverage.cpp).
constexpr double integratedBelowRadius = 32;

// Lines y … y + count - 1 of the disc (count at most maxDiscLines); their areas only where the
// disc's edges are integrated.
constexpr int maxDiscLines = 16;
void discLines(const Disc& disc, std::int64_t y, int count, DiscLine* lines);

// The coverage of the pixels of the row between two lines of the disc.
class DiscRowCoverage {
 public:
  DiscRowCoverage(const Disc& disc, const DiscLine& above, const DiscLine& below);
  // The part covered, 0 … 1, of pixels from … from + count - 1.
  void coverages(std::int64_t from, int count, double* out) const;
  // The 0 … 255 the same pixels are blended by: each coverage times 255, rounded.
  void alphas(std::int64_t from, int count, std::uint8_t* out) const;

  // What one side of the row's strip integrates against (see disc_coverage.cpp).
  struct Term {
    double h, c, sc;
  };

 private:
  Disc disc_;
  double invR_, py_;
  bool integrated_, straddles_;
  Term terms_[2];
};

// The part of pixel (x, y), the square x … x + 1 by y … y + 1, that the disc of centre (cx, cy)
// and radius r covers: 0 … 1, as DiscRowCoverage gives it.
double discCoverage(double cx, double cy, double r, std::int64_t x, std::int64_t y);

}  // namespace goldspiral
