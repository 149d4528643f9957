// The part of each pixel's square that a disc covers, worked out for a run of a row's pixels at
// once: four columns at a time, on the processor's widest lanes.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/exact_disc.h"
#include "raster/disc_band.h"

namespace goldspiral {

// What the row between two lines of a disc integrates against (see disc_coverage.cpp), and
// its middle's distance from the disc's centre.
struct DiscRowTerms {
  DiscRowTerms(const DiscLine& above, const DiscLine& below);
  struct Term {
    double h, c, sc;
  };
  Term terms[2];
  bool straddles;  // the row lies across the centre's line
  double py;
};

// The coverage of the pixels of the row between two lines of the disc.
class DiscRowCoverage {
 public:
  DiscRowCoverage(const Disc& disc, const DiscLine& above, const DiscLine& below) : disc_(disc), row_(above, below) {}
  // The part covered, 0 … 1, of pixels from … from + count - 1.
  void coverages(std::int64_t from, int count, double* out) const;

 private:
  Disc disc_;
  DiscRowTerms row_;
};

// The edge pixels of many rows of one disc, worked out together: a band's runs are added, then
// all their alphas are worked out in one go, four at a time, none waiting on the others. An
// integrated disc's (a radius under integratedBelowRadius) are its pixels' sides, each pixel the
// area between two; a larger disc's are its pixels, each from the tangent. Its buffers are kept
// from disc to disc.
class DiscEdges {
 public:
  // The runs of the disc from here on, none before.
  void start(const Disc& disc);
  // Pixels from … to (from <= to) of row y, the row between the lines given.
  void add(const DiscLine& above, const DiscLine& below, std::int64_t y, std::int64_t from, std::int64_t to);
  // Works out the alphas of every run added since start: the 0 … 255 each pixel is blended by,
  // its coverage times 255, rounded, as DiscRowCoverage gives it.
  void work();

  struct Run {
    std::int64_t y, from;
    int count;
    std::size_t at;  // its pixels' alphas from alphas()[at] on
  };
  const std::vector<Run>& runs() const { return runs_; }
  const std::uint8_t* alphas() const { return alphas_.data(); }

 private:
  void workIntegrated(std::size_t padded);
  void workTangent(std::size_t padded);

  Disc disc_{};
  bool integrated_ = true;
  std::vector<Run> runs_;
  std::vector<DiscRowTerms> rows_;
  // Side by side, used_ of them: an integrated disc's sides' columns less the centre, and their
  // rows; a larger disc's pixels' centres less the centre, across (t_) and down (pys_). Their
  // sizes only grow: what is added is written over what was there.
  std::size_t used_ = 0;
  std::vector<double> t_;
  std::vector<std::uint32_t> rowOf_;
  std::vector<double> pys_;
  std::vector<double> values_;
  std::vector<std::uint8_t> alphas_;
};

// The part of pixel (x, y), the square x … x + 1 by y … y + 1, that the disc of centre (cx, cy)
// and radius r covers: 0 … 1, as DiscRowCoverage gives it.
double discCoverage(double cx, double cy, double r, std::int64_t x, std::int64_t y);

}  // namespace goldspiral
