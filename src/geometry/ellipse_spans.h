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

#include "geometry/box.h"

namespace goldspiral {

class EllipseSpans {
 public:
  explicit EllipseSpans(const CoveredBox& box);

  // Inclusive first and last pixel of row y, or nothing where the row misses the ellipse.
  std::optional<std::pair<std::int64_t, std::int64_t>> row(std::int64_t y) const {
    const std::int64_t d = reach(rowOffset(y));
    if (d < 0) return std::nullopt;
    return span(d);
  }

  // Rows mirror about the centre: row y and row top + bottom - y share one reach.
  // The doubled distance of row y's centre from the ellipse's centre.
  std::uint64_t rowOffset(std::int64_t y) const {
    const std::int64_t d = 2 * y + 1 - cy_;
    return d < 0 ? 0ull - static_cast<std::uint64_t>(d) : static_cast<std::uint64_t>(d);
  }
  // The largest doubled distance from the centre column that a covered pixel centre of a
  // row at that offset has; -1 where the row misses the ellipse.
  std::int64_t reach(std::uint64_t dy) const;
  // The pixels whose centres lie within a reach of the centre column.
  std::pair<std::int64_t, std::int64_t> span(std::int64_t reach) const {
    // Halves of cx - 1 -/+ reach, rounded up and down: a right shift of a signed value rounds down.
    const std::int64_t first = cx_ - 1 - reach, last = cx_ - 1 + reach;
    return {(first >> 1) + (first & 1), last >> 1};
  }

  // The row of first … last nearest the centre: the widest of them, whose span holds theirs.
  std::int64_t rowNearestCentre(std::int64_t first, std::int64_t last) const {
    const std::int64_t centre = (cy_ - 1) >> 1;  // 2y + 1 = cy, rounded down
    return centre < first ? first : centre > last ? last : centre;
  }

  std::int64_t width() const { return w_; }
  std::int64_t height() const { return h_; }

 private:
  using U128 = unsigned __int128;
  std::int64_t w_, h_;    // box width and height in pixels
  std::int64_t cx_, cy_;  // doubled centre
};

// The same rule tested pixel by pixel; a plain reference for the span rows.
bool ellipseCoversPixel(const CoveredBox& box, std::int64_t x, std::int64_t y);

}  // namespace goldspiral
