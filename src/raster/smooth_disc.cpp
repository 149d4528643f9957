// The area of a disc inside a pixel, and the disc painted row by row.
#include "raster/smooth_disc.h"

#include <algorithm>
#include <cmath>

#include "raster/blend.h"
#include "raster/fill_box.h"

namespace goldspiral {
namespace {

// Below this radius the area is integrated exactly; above it the edge across one pixel is taken
// as straight, which is off by at most about a quarter of a pixel divided by the radius (under
// 1/1000 of a pixel here), while the exact integral would lose more than that to rounding.
constexpr double exactBelowRadius = 256;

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

void paintSmoothDisc(Picture& picture, double cx, double cy, double r, std::uint32_t pixel) {
  if (!(r > 0) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r)) return;
  // Rows and columns as doubles until they are held to the picture.
  const auto held = [](double v, int low, int high) { return static_cast<int>(std::clamp(v, double(low), double(high))); };
  const int firstRow = held(std::floor(cy - r), picture.top, picture.top + picture.rows);
  const int lastRow = held(std::ceil(cy + r) - 1, picture.top - 1, picture.top + picture.rows - 1);
  const int width = picture.width;
  for (int y = firstRow; y <= lastRow; ++y) {
    const double above = y - cy, below = y + 1 - cy;
    const double near = above <= 0 && below >= 0 ? 0 : std::min(std::abs(above), std::abs(below));
    const double far = std::max(std::abs(above), std::abs(below));
    if (near >= r) continue;
    // The pixels the disc reaches in this row, and those it covers whole.
    const double outer = std::sqrt((r - near) * (r + near));
    const int from = held(std::floor(cx - outer), 0, width), to = held(std::ceil(cx + outer) - 1, -1, width - 1);
    int wholeFrom = to + 1, wholeTo = to;
    if (far < r) {
      const double inner = std::sqrt((r - far) * (r + far));
      wholeFrom = held(std::ceil(cx - inner), from, to + 1);
      wholeTo = std::max(held(std::floor(cx + inner) - 1, from - 1, to), wholeFrom - 1);
    }
    std::uint32_t* line = picture.row(y);
    const auto edge = [&](int x) {
      const auto a = static_cast<unsigned>(std::lround(discCoverage(cx, cy, r, x, y) * 255));
      if (a > 0) line[x] = blend(line[x], pixel, a);
    };
    for (int x = from; x < wholeFrom; ++x) edge(x);
    if (wholeFrom <= wholeTo) fillPixels(line + wholeFrom, static_cast<std::size_t>(wholeTo - wholeFrom + 1), pixel);
    for (int x = std::max(wholeTo + 1, wholeFrom); x <= to; ++x) edge(x);
  }
}

}  // namespace goldspiral
