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

// The integral of sqrt(r^2 - t^2) - h over t from 0 to x, |x| <= r.
double capIntegral(double x, double h, double r) {
  return 0.5 * (x * std::sqrt(std::max(0.0, (r - x) * (r + x))) + r * r * std::asin(std::clamp(x / r, -1.0, 1.0))) -
         h * x;
}

// The part of the disc about the origin above the line y = h (h >= 0) between x0 and x1.
double capArea(double x0, double x1, double h, double r) {
  if (h >= r) return 0;
  const double s = std::sqrt((r - h) * (r + h));
  const double a = std::clamp(x0, -s, s), b = std::clamp(x1, -s, s);
  return capIntegral(b, h, r) - capIntegral(a, h, r);
}

// The part of the disc about the origin inside x0 … x1 by y0 … y1 (y0 < y1).
double boxArea(double x0, double x1, double y0, double y1, double r) {
  if (y1 <= 0) return boxArea(x0, x1, -y1, -y0, r);
  if (y0 < 0) return 2 * capArea(x0, x1, 0, r) - capArea(x0, x1, -y0, r) - capArea(x0, x1, y1, r);
  return capArea(x0, x1, y0, r) - capArea(x0, x1, y1, r);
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

double discCoverage(double cx, double cy, double r, std::int64_t x, std::int64_t y) {
  if (!(r > 0)) return 0;
  const double px = static_cast<double>(x) + 0.5 - cx, py = static_cast<double>(y) + 0.5 - cy;
  const double distance = std::hypot(px, py);
  // Half the square's diagonal: a centre farther than that inside or outside decides it whole.
  constexpr double halfDiagonal = 0.70710678118654757;
  const double d = r - distance;
  if (d >= halfDiagonal) return 1;
  if (d <= -halfDiagonal) return 0;
  if (r < exactBelowRadius) return std::clamp(boxArea(px - 0.5, px + 0.5, py - 0.5, py + 0.5, r), 0.0, 1.0);
  return halfPlaneArea(px / distance, py / distance, d);
}

namespace {

// Rows and columns as doubles until they are held to the picture.
int heldTo(double v, int low, int high) { return static_cast<int>(std::clamp(v, double(low), double(high))); }

}  // namespace

DiscRows discRows(const Disc& d, int first, int last) {
  if (!(d.r > 0) || !std::isfinite(d.cx) || !std::isfinite(d.cy) || !std::isfinite(d.r)) return {first, first - 1};
  return {heldTo(std::floor(d.cy - d.r), first, last + 1), heldTo(std::ceil(d.cy + d.r) - 1, first - 1, last)};
}

DiscRow discRow(const Disc& d, int y, int width) {
  const double above = y - d.cy, below = y + 1 - d.cy;
  const double near = above <= 0 && below >= 0 ? 0 : std::min(std::abs(above), std::abs(below));
  const double far = std::max(std::abs(above), std::abs(below));
  if (near >= d.r) return {0, -1, 0, -1};
  const double outer = std::sqrt((d.r - near) * (d.r + near));
  const int from = heldTo(std::floor(d.cx - outer), 0, width), to = heldTo(std::ceil(d.cx + outer) - 1, -1, width - 1);
  int wholeFrom = to + 1, wholeTo = to;
  if (far < d.r) {
    const double inner = std::sqrt((d.r - far) * (d.r + far));
    wholeFrom = heldTo(std::ceil(d.cx - inner), from, to + 1);
    wholeTo = std::max(heldTo(std::floor(d.cx + inner) - 1, from - 1, to), wholeFrom - 1);
  }
  return {from, to, wholeFrom, wholeTo};
}

unsigned discAlpha(const Disc& d, std::int64_t x, std::int64_t y) {
  return static_cast<unsigned>(std::lround(discCoverage(d.cx, d.cy, d.r, x, y) * 255));
}

void paintSmoothDisc(Picture& picture, double cx, double cy, double r, std::uint32_t pixel) {
  const Disc disc{cx, cy, r};
  const DiscRows rows = discRows(disc, picture.top, picture.top + picture.rows - 1);
  for (int y = rows.from; y <= rows.to; ++y) {
    const DiscRow row = discRow(disc, y, picture.width);
    std::uint32_t* line = picture.row(y);
    const auto edge = [&](int x) {
      const unsigned a = discAlpha(disc, x, y);
      if (a > 0) line[x] = blend(line[x], pixel, a);
    };
    for (int x = row.from; x < row.wholeFrom; ++x) edge(x);
    if (row.wholeFrom <= row.wholeTo)
      fillPixels(line + row.wholeFrom, static_cast<std::size_t>(row.wholeTo - row.wholeFrom + 1), pixel);
    for (int x = std::max(row.wholeTo + 1, row.wholeFrom); x <= row.to; ++x) edge(x);
  }
}

}  // namespace goldspiral
