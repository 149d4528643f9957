// A disc's coverage of a run of pixels, four at a time on the lanes of raster/lanes.h: integrated
// from its sides, or taken from the tangent for a large disc.
#include "raster/disc_coverage.h"

#include <algorithm>
#include <cmath>

#include "raster/half_chord_lanes.h"
#include "raster/lanes.h"
#include "raster/tangent_coverage.h"

namespace goldspiral {

// The disc's height at t is 2 s(t), s(t) = sqrt(r^2 - t^2); the row's strip u0 … u1 holds
// min(u1, s) - max(u0, -s) of it where that is positive, which is a sum or difference of terms
// min(h, s) for heights h >= 0 (h the distance of a line from the centre). Each is integrated as
// the half chord's integral S up to where s falls below h, and h times the width beyond: only S
// at the column itself depends on the column, and the row's two terms share it. A line's term is
// {h, its half chord c (minus infinity where it misses the disc), S(c)}.
DiscRowTerms::DiscRowTerms(const DiscLine& above, const DiscLine& below)
    : straddles(above.t < 0 && below.t > 0), py((above.t + below.t) / 2) {
  const auto term = [](const DiscLine& line) {
    return Term{std::abs(line.t), line.chord < 0 ? -HUGE_VAL : line.chord, line.area};
  };
  // Below the centre, the row is the mirror image of one above it.
  const bool mirrored = below.t <= 0;
  terms[0] = term(mirrored ? above : below);
  terms[1] = term(mirrored ? below : above);
}

namespace {

// A row's terms and how they add, lane by lane: each lane may belong to another row.
struct TermLanes {
  Lanes h, c, sc;
};
struct RowLanes {
  TermLanes terms[2];
  Lanes sign;  // the second term added (+1, the strip straddles the centre) or taken away (-1)
};

// The integral of min(h, s(t)) over t from -r to x, given S(x) = s and -S(r) = start (all of s
// where the line misses the disc).
GOLDSPIRAL_LANES_INLINE Lanes integralBelow(const TermLanes& term, Lanes x, Lanes s, double start) {
  const Lanes within = -term.sc - start + term.h * (x + term.c);
  const Lanes beyond = -term.sc - start + 2 * term.h * term.c + s - term.sc;
  return x <= -term.c ? s - start : x <= term.c ? within : beyond;
}

// The area of the row's strip of the disc left of t (relative to the centre), for four t at once.
GOLDSPIRAL_LANES_INLINE Lanes areaLeftOf(Lanes t, double r, double invR, const RowLanes& row) {
  const Lanes x = smaller(larger(t, splat(-r)), splat(r));
  const Lanes q = squareRoot(larger(splat(0), (r - x) * (r + x)));
  const Lanes s = halfChordIntegral(x, q, r, invR);
  const double start = -0.5 * (r * r * halfPi);  // -S(r), as halfChordIntegral gives it
  return integralBelow(row.terms[0], x, s, start) + row.sign * integralBelow(row.terms[1], x, s, start);
}

// The same row in every lane.
GOLDSPIRAL_LANES_INLINE TermLanes termLanes(const DiscRowTerms::Term& t) { return {splat(t.h), splat(t.c), splat(t.sc)}; }
GOLDSPIRAL_LANES_INLINE RowLanes rowLanes(const DiscRowTerms& row) {
  return {{termLanes(row.terms[0]), termLanes(row.terms[1])}, splat(row.straddles ? 1 : -1)};
}

}  // namespace

GOLDSPIRAL_LANE_BUILDS
void DiscRowCoverage::coverages(std::int64_t from, int count, double* out) const {
  const double r = disc_.r;
  if (!(r > 0)) {
    std::fill(out, out + count, 0.0);
    return;
  }
  if (r >= integratedBelowRadius) {
    const TangentDisc tangent(r);
    for (int first = 0; first < count; first += lanes) {
      const Lanes c = tangentCoverage(tangent, columns(static_cast<double>(from + first)) + 0.5 - disc_.cx, splat(row_.py));
      for (int i = 0; i < lanes && first + i < count; ++i) out[first + i] = c[i];
    }
    return;
  }
  // Each pixel is the area left of its right side less that left of its left side.
  const RowLanes row = rowLanes(row_);
  const double invR = 1 / r;
  for (int first = 0; first < count; first += lanes) {
    const Lanes left = columns(static_cast<double>(from + first)) - disc_.cx;
    const Lanes right = columns(static_cast<double>(from + first + 1)) - disc_.cx;
    const Lanes c = areaLeftOf(right, r, invR, row) - areaLeftOf(left, r, invR, row);
    for (int i = 0; i < lanes && first + i < count; ++i) out[first + i] = std::clamp(c[i], 0.0, 1.0);
  }
}

void DiscEdges::start(const Disc& disc) {
  disc_ = disc;
  integrated_ = disc.r < integratedBelowRadius;
  runs_.clear(), rows_.clear();
  used_ = 0;
}

// Each run's sides (or pixels) go into the lanes one after another, whatever row they belong to,
// so that no lane is left empty but the last four's.
void DiscEdges::add(const DiscLine& above, const DiscLine& below, std::int64_t y, std::int64_t from, std::int64_t to) {
  const auto count = static_cast<int>(to - from + 1);
  // An integrated run's pixels lie between count + 1 sides; a larger disc's are taken at their
  // centres.
  const std::size_t at = used_, n = at + static_cast<std::size_t>(count) + (integrated_ ? 1 : 0);
  runs_.push_back({y, from, count, at});
  // Room for the last four's spare lanes as well.
  if (t_.size() < n + lanes) t_.resize(2 * (n + lanes)), rowOf_.resize(t_.size()), pys_.resize(t_.size());
  double* t = t_.data() + at;
  const double cx = disc_.cx;  // held here: the stores below could be to it, for all the compiler knows
  used_ = n;
  if (!integrated_) {
    // Each pixel's centre, and in place of its row the row's middle.
    const double py = (above.t + below.t) / 2;
    double* pys = pys_.data() + at;
    for (int k = 0; k < count; ++k) t[k] = static_cast<double>(from + k) + 0.5 - cx, pys[k] = py;
    return;
  }
  // A row's two runs share its terms.
  if (runs_.size() == 1 || runs_[runs_.size() - 2].y != y) rows_.emplace_back(above, below);
  const auto row = static_cast<std::uint32_t>(rows_.size() - 1);
  std::uint32_t* rowOf = rowOf_.data() + at;
  for (std::size_t k = 0; k < n - at; ++k) t[k] = static_cast<double>(from + static_cast<std::int64_t>(k)) - cx, rowOf[k] = row;
}

GOLDSPIRAL_LANE_BUILDS
void DiscEdges::work() {
  const std::size_t padded = (used_ + lanes - 1) / lanes * lanes;
  if (alphas_.size() < padded) alphas_.resize(2 * padded);
  // The last four's spare lanes take a copy of the last side.
  if (integrated_) {
    for (std::size_t k = used_; k < padded; ++k) t_[k] = t_[used_ - 1], rowOf_[k] = rowOf_[used_ - 1];
    return workIntegrated(padded);
  }
  for (std::size_t k = used_; k < padded; ++k) t_[k] = t_[used_ - 1], pys_[k] = pys_[used_ - 1];
  workTangent(padded);
}

GOLDSPIRAL_LANE_BUILDS
void DiscEdges::workIntegrated(std::size_t padded) {
  if (values_.size() < padded) values_.resize(2 * padded);
  const double r = disc_.r, invR = 1 / r;
  for (std::size_t i = 0; i < padded; i += lanes) {
    const std::uint32_t* of = &rowOf_[i];
    RowLanes row;
    if (of[0] == of[lanes - 1]) {
      row = rowLanes(rows_[of[0]]);
    } else {
      for (int k = 0; k < 2; ++k)
        for (int l = 0; l < lanes; ++l) {
          const DiscRowTerms::Term& term = rows_[of[l]].terms[k];
          row.terms[k].h[l] = term.h, row.terms[k].c[l] = term.c, row.terms[k].sc[l] = term.sc;
        }
      for (int l = 0; l < lanes; ++l) row.sign[l] = rows_[of[l]].straddles ? 1 : -1;
    }
    store(areaLeftOf(load(&t_[i]), r, invR, row), &values_[i]);
  }
  for (const Run& run : runs_) {
    const double* v = values_.data() + run.at;
    std::uint8_t* alpha = alphas_.data() + run.at;
    for (int k = 0; k < run.count; ++k) alpha[k] = static_cast<std::uint8_t>(std::clamp(v[k + 1] - v[k], 0.0, 1.0) * 255 + 0.5);
  }
}

GOLDSPIRAL_LANE_BUILDS
void DiscEdges::workTangent(std::size_t padded) {
  const TangentDisc tangent(disc_.r);
  for (std::size_t i = 0; i < padded; i += lanes) {
    const Lanes alpha = tangentCoverage(tangent, load(&t_[i]), load(&pys_[i])) * 255 + 0.5;
    for (int l = 0; l < lanes; ++l) alphas_[i + static_cast<std::size_t>(l)] = static_cast<std::uint8_t>(static_cast<unsigned>(alpha[l]));
  }
}

double discCoverage(double cx, double cy, double r, std::int64_t x, std::int64_t y) {
  const Disc disc{cx, cy, r};
  DiscBand band;
  discBand(disc, y, 1, 1, band);
  double coverage;
  DiscRowCoverage(disc, band.lines[0], band.lines[1]).coverages(x, 1, &coverage);
  return coverage;
}

}  // namespace goldspiral
