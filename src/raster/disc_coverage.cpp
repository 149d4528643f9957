// A disc's coverage of a run of pixels, four columns at a time.
//
// The arithmetic is written on four-lane vectors of doubles and built twice, for processors with
// AVX2 and for every x86-64 (two SSE2 halves), the one chosen when the program starts. Neither
// build fuses a multiply into an add, so both give the same bits.
#include "raster/disc_coverage.h"

#include <algorithm>
#include <cmath>

#include "raster/half_chord_lanes.h"
#include "raster/lanes.h"

namespace goldspiral {

// The disc's height at t is 2 s(t), s(t) = sqrt(r^2 - t^2); the row's strip u0 … u1 holds
// min(u1, s) - max(u0, -s) of it where that is positive, which is a sum or difference of terms
// min(h, s) for heights h >= 0 (h the distance of a line from the centre). Each is integrated as
// the half chord's integral S up to where s falls below h, and h times the width beyond: only S
// at the column itself depends on the column, and the row's two terms share it. A line's term is
// {h, its half chord c (minus infinity where it misses the disc), S(c)}.
DiscRowCoverage::DiscRowCoverage(const Disc& disc, const DiscLine& above, const DiscLine& below)
    : disc_(disc),
      invR_(1 / disc.r),
      py_((above.t + below.t) / 2),
      integrated_(disc.r < integratedBelowRadius),
      straddles_(above.t < 0 && below.t > 0) {
  const auto term = [](const DiscLine& line) {
    return Term{std::abs(line.t), line.chord < 0 ? -HUGE_VAL : line.chord, line.area};
  };
  // Below the centre, the row is the mirror image of one above it.
  const bool mirrored = below.t <= 0;
  terms_[0] = term(mirrored ? above : below);
  terms_[1] = term(mirrored ? below : above);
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

// The area of the row's strip of the disc left of t (relative to the centre), for four t at once.
GOLDSPIRAL_LANES_INLINE Lanes areaLeftOf(Lanes t, double r, double invR, const RowLanes& row) {
  const Lanes x = smaller(larger(t, splat(-r)), splat(r));
  const Lanes q = squareRoot(larger(splat(0), (r - x) * (r + x)));
  const Lanes s = halfChordIntegral(x, q, r, invR);
  const double start = -0.5 * (r * r * halfPi);  // -S(r), as halfChordIntegral gives it
  // The integral of min(h, s(t)) over t from -r to x (all of s where the line misses the disc).
  const auto below = [&](const TermLanes& term) {
    const Lanes within = -term.sc - start + term.h * (x + term.c);
    const Lanes beyond = -term.sc - start + 2 * term.h * term.c + s - term.sc;
    return x <= -term.c ? s - start : x <= term.c ? within : beyond;
  };
  return below(row.terms[0]) + row.sign * below(row.terms[1]);
}

// The part of the unit square about (px, py) where the half plane inside the tangent at the
// circle's point nearest it lies, for four squares at once; whole or empty where the centre lies
// farther than half the square's diagonal inside or outside the circle (compared squared). With
// m and n the larger and smaller of |px| and |py| and D the distance, the normal's parts are
// m / D and n / D: two divisions serve every term.
GOLDSPIRAL_LANES_INLINE Lanes tangentCoverage(Lanes px, Lanes py, double r) {
  constexpr double halfDiagonal = 0.70710678118654757;
  const Lanes squared = px * px + py * py;
  const Lanes distance = squareRoot(squared);
  const Lanes m = larger(magnitude(px), magnitude(py)), n = smaller(magnitude(px), magnitude(py));
  const Lanes perM = 1 / (distance * m);  // 1 / (D m): D / m is D^2 / (D m)
  const Lanes a = m * m * perM, b = n * m * perM;  // m / D, n / D
  const Lanes d = r - distance;
  const Lanes reach = (a + b) / 2, absD = magnitude(d);
  const Lanes t = reach - absD, corner = t * t / (2 * a * larger(b, splat(1e-300)));
  Lanes area = d > 0 ? 1 - corner : corner;                        // a corner cut off
  area = absD <= (a - b) / 2 ? 0.5 + d * distance * distance * perM : area;  // the edge crosses two opposite sides
  area = d >= reach ? splat(1) : d <= -reach ? splat(0) : area;
  if (r >= halfDiagonal) area = squared <= (r - halfDiagonal) * (r - halfDiagonal) ? splat(1) : area;
  return squared >= (r + halfDiagonal) * (r + halfDiagonal) ? splat(0) : area;
}

// The same row in every lane.
RowLanes rowLanes(const DiscRowCoverage::Term* terms, bool straddles) {
  const auto lanesOf = [](const DiscRowCoverage::Term& t) { return TermLanes{splat(t.h), splat(t.c), splat(t.sc)}; };
  return {{lanesOf(terms[0]), lanesOf(terms[1])}, splat(straddles ? 1 : -1)};
}

}  // namespace

// Below integratedBelowRadius the area is integrated exactly; above it the edge across one pixel
// is taken as the tangent at the point of the circle nearest the pixel's centre. That point lies
// within half a diagonal (0.71) of every point of the square, where the arc falls from the
// tangent by at most t^2 / 2r at t along it, so the area is off by at most 2 * 0.71^3 / 6r =
// 0.118 / r: under 1/255 from a radius of 32 (and the integral, whose terms grow as r^2, would
// lose more than that to rounding on huge discs).
GOLDSPIRAL_LANE_BUILDS
void DiscRowCoverage::coverages(std::int64_t from, int count, double* out) const {
  const double r = disc_.r;
  if (!(r > 0)) {
    std::fill(out, out + count, 0.0);
    return;
  }
  if (!integrated_) {
    for (int first = 0; first < count; first += lanes) {
      const Lanes px = columns(static_cast<double>(from + first)) + 0.5 - disc_.cx;
      const Lanes c = tangentCoverage(px, splat(py_), r);
      for (int i = 0; i < lanes && first + i < count; ++i) out[first + i] = c[i];
    }
    return;
  }
  // Each pixel is the area left of its right side less that left of its left side.
  const RowLanes row = rowLanes(terms_, straddles_);
  for (int first = 0; first < count; first += lanes) {
    const Lanes left = columns(static_cast<double>(from + first)) - disc_.cx;
    const Lanes right = columns(static_cast<double>(from + first + 1)) - disc_.cx;
    const Lanes c = areaLeftOf(right, r, invR_, row) - areaLeftOf(left, r, invR_, row);
    for (int i = 0; i < lanes && first + i < count; ++i) out[first + i] = std::clamp(c[i], 0.0, 1.0);
  }
}

void DiscEdges::start(const Disc& disc) {
  disc_ = disc;
  runs_.clear();
  for (auto* v : {&t_, &py_, &h0_, &c0_, &sc0_, &h1_, &c1_, &sc1_, &sign_}) v->clear();
}

// Each run's pixels (and, for an integrated disc, its sides) go into the lanes one after another,
// whatever row they belong to, so that no lane is left empty but the last four's.
void DiscEdges::add(const DiscLine& above, const DiscLine& below, std::int64_t y, std::int64_t from, std::int64_t to) {
  const DiscRowCoverage row(disc_, above, below);
  const auto count = static_cast<int>(to - from + 1);
  runs_.push_back({y, from, count, t_.size()});
  if (!row.integrated_) {
    for (int k = 0; k < count; ++k) t_.push_back(static_cast<double>(from + k) + 0.5 - disc_.cx), py_.push_back(row.py_);
    return;
  }
  // The sides of the pixels, whose differences they are.
  for (int k = 0; k <= count; ++k) {
    t_.push_back(static_cast<double>(from + k) - disc_.cx);
    h0_.push_back(row.terms_[0].h), c0_.push_back(row.terms_[0].c), sc0_.push_back(row.terms_[0].sc);
    h1_.push_back(row.terms_[1].h), c1_.push_back(row.terms_[1].c), sc1_.push_back(row.terms_[1].sc);
    sign_.push_back(row.straddles_ ? 1 : -1);
  }
}


GOLDSPIRAL_LANE_BUILDS
void DiscEdges::work() {
  const std::size_t values = t_.size(), padded = (values + lanes - 1) / lanes * lanes;
  const double r = disc_.r;
  const bool integrated = r < integratedBelowRadius;
  // The last four's spare lanes read a copy of the last value.
  for (auto* v : {&t_, &py_, &h0_, &c0_, &sc0_, &h1_, &c1_, &sc1_, &sign_})
    if (!v->empty()) v->resize(padded, v->back());
  values_.resize(padded);
  alphas_.resize(padded);
  if (!(r > 0)) {
    std::fill(alphas_.begin(), alphas_.end(), 0);
    return;
  }
  double* out = values_.data();
  if (integrated) {
    const double invR = 1 / r;
    for (std::size_t i = 0; i < padded; i += lanes) {
      const RowLanes row{{{load(&h0_[i]), load(&c0_[i]), load(&sc0_[i])}, {load(&h1_[i]), load(&c1_[i]), load(&sc1_[i])}},
                         load(&sign_[i])};
      const Lanes v = areaLeftOf(load(&t_[i]), r, invR, row);
      __builtin_memcpy(out + i, &v, sizeof v);
    }
  } else {
    for (std::size_t i = 0; i < padded; i += lanes) {
      const Lanes v = tangentCoverage(load(&t_[i]), load(&py_[i]), r);
      __builtin_memcpy(out + i, &v, sizeof v);
    }
  }
  for (const Run& run : runs_) {
    const double* v = values_.data() + run.at;
    std::uint8_t* alpha = alphas_.data() + run.at;
    for (int k = 0; k < run.count; ++k) {
      const double coverage = integrated ? std::clamp(v[k + 1] - v[k], 0.0, 1.0) : v[k];
      alpha[k] = static_cast<std::uint8_t>(coverage * 255 + 0.5);
    }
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
