// A disc's coverage of a run of pixels, four columns at a time.
//
// The arithmetic is written on four-lane vectors of doubles and built twice, for processors with
// AVX2 and for every x86-64 (two SSE2 halves), the one chosen when the program starts. Neither
// build fuses a multiply into an add, so both give the same bits.
#include "raster/disc_coverage.h"

#include <algorithm>
#include <cmath>

namespace goldspiral {
namespace {

#if defined(__x86_64__) && defined(__GNUC__)
#define GOLDSPIRAL_LANE_BUILDS __attribute__((target_clones("avx2", "default")))
#else
#define GOLDSPIRAL_LANE_BUILDS
#endif
#define GOLDSPIRAL_LANES_INLINE [[gnu::always_inline]] inline

constexpr int lanes = 4;
using Lanes = double __attribute__((vector_size(lanes * sizeof(double))));

GOLDSPIRAL_LANES_INLINE Lanes splat(double v) { return Lanes{v, v, v, v}; }
GOLDSPIRAL_LANES_INLINE Lanes larger(Lanes a, Lanes b) { return a > b ? a : b; }
GOLDSPIRAL_LANES_INLINE Lanes smaller(Lanes a, Lanes b) { return a < b ? a : b; }
GOLDSPIRAL_LANES_INLINE Lanes magnitude(Lanes a) { return a < 0 ? -a : a; }
GOLDSPIRAL_LANES_INLINE Lanes squareRoot(Lanes v) {
  Lanes root;
  for (int i = 0; i < lanes; ++i) root[i] = __builtin_sqrt(v[i]);
  return root;
}
// Columns first … first + 3.
GOLDSPIRAL_LANES_INLINE Lanes columns(double first) { return Lanes{0, 1, 2, 3} + first; }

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

}  // namespace

GOLDSPIRAL_LANE_BUILDS
void discLines(const Disc& disc, std::int64_t y, int count, DiscLine* lines) {
  const double r = disc.r, invR = 1 / r;
  const bool integrated = r < integratedBelowRadius;
  for (int first = 0; first < count; first += lanes) {
    const Lanes t = columns(static_cast<double>(y + first)) - disc.cy;
    const Lanes h = magnitude(t);
    const Lanes chord = squareRoot(larger(splat(0), (r - h) * (r + h)));
    // The integral up to the chord, whose own half chord is h.
    const Lanes area = integrated ? halfChordIntegral(chord, h, r, invR) : splat(0);
    for (int i = 0; i < lanes && first + i < count; ++i)
      lines[first + i] = {t[i], h[i] < r ? chord[i] : -1, h[i] < r ? area[i] : 0};
  }
}

// The disc's height at t is 2 s(t), s(t) = sqrt(r^2 - t^2); the row's strip u0 … u1 holds
// min(u1, s) - max(u0, -s) of it where that is positive, which is a sum or difference of terms
// min(h, s) for heights h >= 0 (h the distance of a line from the centre). Each is integrated as
// the half chord's integral S up to where s falls below h, and h times the width beyond: only S
// at the column itself depends on the column, and the row's two terms share it. A line's term is
// {h, its half chord c (-1 where it misses the disc), S(c)}.
DiscRowCoverage::DiscRowCoverage(const Disc& disc, const DiscLine& above, const DiscLine& below)
    : disc_(disc),
      invR_(1 / disc.r),
      py_((above.t + below.t) / 2),
      integrated_(disc.r < integratedBelowRadius),
      straddles_(above.t < 0 && below.t > 0) {
  const auto term = [](const DiscLine& line) { return Term{std::abs(line.t), line.chord, line.area}; };
  // Below the centre, the row is the mirror image of one above it.
  const bool mirrored = below.t <= 0;
  terms_[0] = term(mirrored ? above : below);
  terms_[1] = term(mirrored ? below : above);
}

namespace {

// The area of the row's strip of the disc left of t (relative to the centre), for four t at once.
GOLDSPIRAL_LANES_INLINE Lanes areaLeftOf(Lanes t, double r, double invR, const DiscRowCoverage::Term* terms, bool straddles) {
  const Lanes x = smaller(larger(t, splat(-r)), splat(r));
  const Lanes q = squareRoot(larger(splat(0), (r - x) * (r + x)));
  const Lanes s = halfChordIntegral(x, q, r, invR);
  const double start = -0.5 * (r * r * halfPi);  // -S(r), as halfChordIntegral gives it
  // The integral of min(h, s(t)) over t from -r to x.
  const auto below = [&](const DiscRowCoverage::Term& term) {
    if (term.c < 0) return s - start;
    const Lanes within = -term.sc - start + term.h * (x + term.c);
    const Lanes beyond = -term.sc - start + 2 * term.h * term.c + s - term.sc;
    return x <= -term.c ? s - start : x <= term.c ? within : beyond;
  };
  const Lanes a = below(terms[0]), b = below(terms[1]);
  return straddles ? a + b : a - b;
}

// The part of the unit square about (px, py) where the half plane inside the tangent at the
// circle's point nearest it lies, for four squares at once; whole or empty where the centre lies
// farther than half the square's diagonal inside or outside the circle (compared squared).
GOLDSPIRAL_LANES_INLINE Lanes tangentCoverage(Lanes px, double py, double r) {
  constexpr double halfDiagonal = 0.70710678118654757;
  const Lanes squared = px * px + py * py;
  const Lanes distance = squareRoot(squared), toCentre = 1 / distance;
  const Lanes nx = magnitude(px * toCentre), ny = splat(std::abs(py)) * toCentre;
  const Lanes d = r - distance;
  const Lanes a = larger(nx, ny), b = smaller(nx, ny);
  const Lanes reach = (a + b) / 2, absD = magnitude(d);
  const Lanes t = reach - absD, corner = t * t / (2 * a * b);
  Lanes area = d > 0 ? 1 - corner : corner;                        // a corner cut off
  area = absD <= (a - b) / 2 ? 0.5 + d / a : area;                  // the edge crosses two opposite sides
  area = d >= reach ? splat(1) : d <= -reach ? splat(0) : area;
  if (r >= halfDiagonal) area = squared <= (r - halfDiagonal) * (r - halfDiagonal) ? splat(1) : area;
  return squared >= (r + halfDiagonal) * (r + halfDiagonal) ? splat(0) : area;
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
      const Lanes c = tangentCoverage(px, py_, r);
      for (int i = 0; i < lanes && first + i < count; ++i) out[first + i] = c[i];
    }
    return;
  }
  // Each pixel is the area left of its right side less that left of its left side: the sides
  // from … from + count are worked out four at a time, each once, and the fours do not wait on
  // each other.
  constexpr int most = 64;
  double sides[most + lanes];
  for (int first = 0; first < count; first += most) {
    const int n = std::min(most, count - first);
    for (int k = 0; k <= n; k += lanes) {
      const Lanes area = areaLeftOf(columns(static_cast<double>(from + first + k)) - disc_.cx, r, invR_, terms_, straddles_);
      for (int i = 0; i < lanes; ++i) sides[k + i] = area[i];
    }
    for (int i = 0; i < n; ++i) out[first + i] = std::clamp(sides[i + 1] - sides[i], 0.0, 1.0);
  }
}

void DiscRowCoverage::alphas(std::int64_t from, int count, std::uint8_t* out) const {
  constexpr int chunk = 64;
  double coverage[chunk];
  for (int first = 0; first < count; first += chunk) {
    const int n = std::min(chunk, count - first);
    coverages(from + first, n, coverage);
    for (int i = 0; i < n; ++i) out[first + i] = static_cast<std::uint8_t>(coverage[i] * 255 + 0.5);
  }
}

double discCoverage(double cx, double cy, double r, std::int64_t x, std::int64_t y) {
  const Disc disc{cx, cy, r};
  DiscLine lines[2];
  discLines(disc, y, 2, lines);
  double coverage;
  DiscRowCoverage(disc, lines[0], lines[1]).coverages(x, 1, &coverage);
  return coverage;
}

}  // namespace goldspiral
