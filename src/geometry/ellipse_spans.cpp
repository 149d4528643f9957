// Exact span rows of the filled ellipse in a box.
#include "geometry/ellipse_spans.h"

#include <cmath>

namespace goldspiral {
namespace {

using U128 = unsigned __int128;

std::uint64_t magnitude(std::int64_t v) {
  return v < 0 ? 0ull - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// Calls walk(fits), where fits(d) tells whether d^2 h^2 < w^2 (h^2 - dy^2), for dy < h and
// d < w: a pixel centre d from the centre column of a row dy from the centre row lies inside.
// Worked exactly: in 64 bits where w and h are below 2^16 (every term is then below
// w^2 h^2 < 2^64), in 128 bits otherwise.
template <class Walk>
void withFits(std::uint64_t w, std::uint64_t h, std::uint64_t dy, Walk&& walk) {
  if (w < (1u << 16) && h < (1u << 16)) {
    const std::uint64_t h2 = h * h, bound = w * w * (h2 - dy * dy);
    return walk([&](std::uint64_t d) { return d * d * h2 < bound; });
  }
  const U128 h2 = U128(h) * h, bound = U128(w) * w * (h2 - U128(dy) * dy);
  walk([&](std::uint64_t d) { return U128(d) * d * h2 < bound; });
}

}  // namespace

EllipseSpans::EllipseSpans(const CoveredBox& box)
    : w_(box.right + 1 - box.left),
      h_(box.bottom + 1 - box.top),
      cx_(box.left + box.right + 1),
      cy_(box.top + box.bottom + 1) {}

std::int64_t EllipseSpans::reach(std::uint64_t dy) const {
  if (w_ <= 0 || h_ <= 0) return -1;
  const auto h = static_cast<std::uint64_t>(h_);
  const auto w = static_cast<std::uint64_t>(w_);
  if (dy >= h) return -1;

  // The largest d that fits; d = 0 always does. w * sqrt(1 - t^2) with t = dy / h, in doubles,
  // lands within a step or two of it, and the exact test settles it.
  const double t = static_cast<double>(dy) / static_cast<double>(h);
  auto d = static_cast<std::uint64_t>(static_cast<double>(w) * std::sqrt((1.0 - t) * (1.0 + t)));
  if (d >= w) d = w - 1;  // d < w always holds: d = w would need h^2 < h^2 - dy^2
  withFits(w, h, dy, [&](auto fits) {
    while (d > 0 && !fits(d)) --d;
    while (d + 1 < w && fits(d + 1)) ++d;
  });
  return static_cast<std::int64_t>(d);
}

bool ellipseCoversPixel(const CoveredBox& box, std::int64_t x, std::int64_t y) {
  if (box.empty() || x < box.left || x > box.right || y < box.top || y > box.bottom) return false;
  const auto w = static_cast<std::uint64_t>(box.right + 1 - box.left);
  const auto h = static_cast<std::uint64_t>(box.bottom + 1 - box.top);
  const std::uint64_t dx = magnitude(2 * x + 1 - (box.left + box.right + 1));
  const std::uint64_t dy = magnitude(2 * y + 1 - (box.top + box.bottom + 1));
  // Inside the box, dx < w and dy < h, so each product stays below 2^128; the sum is
  // compared without forming it.
  const U128 a = U128(dx) * dx * (U128(h) * h);
  const U128 b = U128(dy) * dy * (U128(w) * w);
  const U128 limit = U128(w) * w * (U128(h) * h);
  return a < limit && b < limit - a;
}

}  // namespace goldspiral
