// The rows of a filled ellipse: for each row, the first and last pixel it covers.
//
// Rule: a pixel is covered when its centre lies strictly inside the ellipse inscribed in
// the covered box (the box less its right column and bottom row). In doubled coordinates,
// with the box w = right + 1 - left wide and h high, centre (cx, cy) = (left + right + 1,
// top + bottom + 1) and d = 2p + 1 - c for a pixel p, the pixel is inside when
//   dx^2 * h^2 + dy^2 * w^2 < w^2 * h^2.
// With 32-bit corners every term stays below 2^128, so the test is exact.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "canvas/box.h"

namespace goldspiral {

class EllipseSpans {
 public:
  explicit EllipseSpans(const CoveredBox& box);

  // Inclusive first and last pixel of row y, or nothing where the row misses the ellipse.
  std::optional<std::pair<std::int64_t, std::int64_t>> row(std::int64_t y) const;

 private:
  using U128 = unsigned __int128;
  std::int64_t w_, h_;    // box width and height in pixels
  std::int64_t cx_, cy_;  // doubled centre
};

// The same rule tested pixel by pixel; a plain reference for the span rows.
bool ellipseCoversPixel(const CoveredBox& box, std::int64_t x, std::int64_t y);

}  // namespace goldspiral
