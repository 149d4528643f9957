// The area of a disc inside a pixel, and the disc painted row by row.
#include "raster/smooth_disc.h"

#include <algorithm>
#include <cmath>

#include "raster/blend.h"
#include "raster/fill_box.h"

namespace goldspiral {
namespace {

// Below this radius the area is integrated exactly; above it the edge across one pixel is taken
// as the tangent at the point of the circle nearest the pixel's centre. That point lies within
// half a diagonal (0.71) of every point of the square, where the arc falls from the tangent by at
// most t^2 / 2r at t along it, so the area is off by at most 2 * 0.71^3 / 6r = 0.118 / r: under
// 1/255 from a radius of 32 (and the integral, whose terms grow as r^2, would lose more than that
// to rounding on huge discs).
constexpr double exactBelowRadius = 32;

// asin(1), as the library gives it.
constexpr double halfPi = 1.5707963267948966;

// The integral of sqrt(r^2 - t^2) over t from 0 to x, |x| <= r.
double halfChordIntegral(double x, double r) {
  return 0.5 * (x * std::sqrt(std::max(0.0, (r - x) * (r + x))) + r * r * std::asin(std::clamp(x / r, -1.0, 1.0)));
}

// The part of the unit square about the origin where n . p <= d, for a unit normal n.
double halfPlaneArea(double nx, double ny, double d) {
  const double a = std::max(std::abs(nx), std::abs(ny)), b = std::min(std::abs(nx), std::abs(ny));
  const double reach = (a + b) / 2;
  if (d >= reach) return 1;
  if (d <= -reach) return 0;
  if (std::abs(d) <= (a - b) / 2) return 0.5 + d / a;  // the edge crosses two opposite sides
  const double t = reach - std::abs(d);                // a corner cut off
  const double corner = t * t / (2 * a * b);
  return d > 0 ? 1 - corner : corner;
}

}  // namespace

// The disc's height at t is 2 s(t), s(t) = sqrt(r^2 - t^2); the row u0 … u1 holds
// min(u1, s) - max(u0, -s) of it where that is positive, which is a sum or difference of terms
// min(h, s) for heights h >= 0. Each is integrated as the half chord's integral S up to where s
// falls below h, and h times the width beyond: only S at the column itself depends on the
// column, and it is shared by the row's two terms.
DiscRowArea::DiscRowArea(double u0, double u1, double r, Shared* shared) : r_(r) {
  if (u1 <= 0) {  // the mirror image below the centre
    const double low = -u1;
    u1 = -u0, u0 = low;
  }
  straddles_ = u0 < 0;
  terms_[0] = term(u1, shared);
  terms_[1] = term(straddles_ ? -u0 : u0, shared);
}

DiscRowArea::Term DiscRowArea::term(double h, Shared* shared) const {
  if (shared == nullptr) return term(h);
  for (int i = 0; i < 2; ++i)
    if (shared->h_[i] == h) return shared->terms_[i];
  const Term t = term(h);
  shared->h_[shared->next_] = h, shared->terms_[shared->next_] = t, shared->next_ ^= 1;
  return t;
}

DiscRowArea::Term DiscRowArea::term(double h) const {
  const double start = -0.5 * (r_ * r_ * halfPi);  // -S(r), as halfChordIntegral(r, r) gives it
  if (h >= r_) return {h, -1, 0, start};
  const double c = std::sqrt((r_ - h) * (r_ + h));
  return {h, c, halfChordIntegral(c, r_), start};
}

// The integral of min(h, s(t)) over t from -r to x, given S(x).
double DiscRowArea::Term::below(double x, double s) const {
  if (c < 0 || x <= -c) return s - start;
  if (x <= c) return -sc - start + h * (x + c);
  return -sc - start + 2 * h * c + s - sc;
}

double DiscRowArea::leftOf(double t) const {
  const double x = std::clamp(t, -r_, r_);
  const double s = halfChordIntegral(x, r_);
  const double a = terms_[0].below(x, s), b = terms_[1].below(x, s);
  return straddles_ ? a + b : a - b;
}

DiscRowCoverage::DiscRowCoverage(const Disc& disc, std::int64_t y, DiscRowArea::Shared* shared)
    : disc_(disc),
      py_(static_cast<double>(y) + 0.5 - disc.cy),
      exact_(disc.r < exactBelowRadius),
      area_(exact_ ? DiscRowArea(static_cast<double>(y) - disc.cy, static_cast<double>(y + 1) - disc.cy, disc.r, shared)
                   : DiscRowArea()) {}

double DiscRowCoverage::coverage(std::int64_t x) {
  const double r = disc_.r;
  if (!(r > 0)) return 0;
  const double px = static_cast<double>(x) + 0.5 - disc_.cx;
  const double squared = px * px + py_ * py_;
  // Half the square's diagonal: a centre farther than that inside or outside decides it whole
  // (compared squared: the integral needs no distance).
  constexpr double halfDiagonal = 0.70710678118654757;
  if (r >= halfDiagonal && squared <= (r - halfDiagonal) * (r - halfDiagonal)) return 1;
  if (squared >= (r + halfDiagonal) * (r + halfDiagonal)) return 0;
  if (!exact_) {
    const double distance = std::sqrt(squared), toCentre = 1 / distance;
    return halfPlaneArea(px * toCentre, py_ * toCentre, r - distance);
  }
  const double left = shared_ && x == nextX_ ? nextLeft_ : area_.leftOf(static_cast<double>(x) - disc_.cx);
  const double right = area_.leftOf(static_cast<double>(x + 1) - disc_.cx);
  shared_ = true, nextX_ = x + 1, nextLeft_ = right;
  return std::clamp(right - left, 0.0, 1.0);
}

unsigned DiscRowCoverage::alpha(std::int64_t x) { return static_cast<unsigned>(coverage(x) * 255 + 0.5); }

double discCoverage(double cx, double cy, double r, std::int64_t x, std::int64_t y) {
  return DiscRowCoverage({cx, cy, r}, y).coverage(x);
}

namespace {

// Rows and columns as doubles until they are held to the picture.
int heldTo(double v, int low, int high) { return static_cast<int>(std::clamp(v, double(low), double(high))); }

}  // namespace

DiscRows discRows(const Disc& d, int first, int last) {
  if (!(d.r > 0) || !std::isfinite(d.cx) || !std::isfinite(d.cy) || !std::isfinite(d.r)) return {first, first - 1};
  return {heldTo(std::floor(d.cy - d.r), first, last + 1), heldTo(std::ceil(d.cy + d.r) - 1, first - 1, last)};
}

namespace {

// floor(v) and ceil(v) held to low … high, without the library's calls: v is held first, which
// gives the same for whole bounds, and then fits an int.
int floorHeld(double v, int low, int high) {
  v = std::clamp(v, double(low), double(high));
  const auto i = static_cast<int>(v);
  return i - (i > v);
}
int ceilHeld(double v, int low, int high) {
  v = std::clamp(v, double(low), double(high));
  const auto i = static_cast<int>(v);
  return i + (i < v);
}

}  // namespace

DiscRow discRowReach(const Disc& d, int y, int width) {
  const double above = y - d.cy, below = y + 1 - d.cy;
  const double near = above <= 0 && below >= 0 ? 0 : std::min(std::abs(above), std::abs(below));
  if (near >= d.r) return {0, -1, 0, -1};
  const double outer = std::sqrt((d.r - near) * (d.r + near));
  const int from = floorHeld(d.cx - outer, 0, width), to = ceilHeld(d.cx + outer, 0, width) - 1;
  return {from, to, to + 1, to};
}

void discRowWhole(const Disc& d, int y, DiscRow& row) {
  const double far = std::max(std::abs(y - d.cy), std::abs(y + 1 - d.cy));
  if (row.from > row.to || far >= d.r) return;
  const double inner = std::sqrt((d.r - far) * (d.r + far));
  row.wholeFrom = ceilHeld(d.cx - inner, row.from, row.to + 1);
  row.wholeTo = std::max(floorHeld(d.cx + inner, row.from, row.to + 1) - 1, row.wholeFrom - 1);
}

DiscRow discRow(const Disc& d, int y, int width) {
  DiscRow row = discRowReach(d, y, width);
  discRowWhole(d, y, row);
  return row;
}

unsigned discAlpha(const Disc& d, std::int64_t x, std::int64_t y) { return DiscRowCoverage(d, y).alpha(x); }

void paintSmoothDisc(Picture& picture, double cx, double cy, double r, std::uint32_t pixel) {
  const Disc disc{cx, cy, r};
  const DiscRows rows = discRows(disc, picture.top, picture.top + picture.rows - 1);
  DiscRowArea::Shared shared;
  for (int y = rows.from; y <= rows.to; ++y) {
    const DiscRow row = discRow(disc, y, picture.width);
    std::uint32_t* line = picture.row(y);
    DiscRowCoverage coverage(disc, y, &shared);
    const auto edge = [&](int x) {
      const unsigned a = coverage.alpha(x);
      if (a > 0) line[x] = blendOver(line[x], pixel, a);
    };
    for (int x = row.from; x < row.wholeFrom; ++x) edge(x);
    if (row.wholeFrom <= row.wholeTo)
      fillPixels(line + row.wholeFrom, static_cast<std::size_t>(row.wholeTo - row.wholeFrom + 1), pixel);
    for (int x = std::max(row.wholeTo + 1, row.wholeFrom); x <= row.to; ++x) edge(x);
  }
}

}  // namespace goldspiral
