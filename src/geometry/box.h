// Boxes of shapes: what a box covers, and the part of it inside the picture as loop ranges.
#pragma once

#include <algorithm>
#include <cstdint>

namespace goldspiral {

// The pixels a shape may cover, inclusive bounds in 64 bits so no 32-bit box can overflow.
struct CoveredBox {
  std::int64_t left, top, right, bottom;
  bool empty() const { return right < left || bottom < top; }
};

// A box from two corners: normalised, then less its right column and bottom row. The corners
// are pen positions whose right and bottom edges lie outside the shape, so a shape's outline
// runs along x1 … x2 - 1; with the clear pen there is no outline, and the fill covers only what
// lies inside it: x1 … x2 - 2 (and y1 … y2 - 2). Equal corners therefore cover nothing, and
// corners one apart cover nothing either.
inline CoveredBox coveredBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const std::int64_t left = std::min(x1, x2), right = std::max(x1, x2);
  const std::int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
  return {left, top, right - 2, bottom - 2};
}

// With the solid pen (one pixel wide) a shape also covers the right column and bottom row of
// its box: its outermost ring in the pen colour, what lies inside that ring with the brush.
inline CoveredBox withPen(const CoveredBox& box) { return {box.left, box.top, box.right + 1, box.bottom + 1}; }
inline CoveredBox insidePen(const CoveredBox& box) {
  return {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
}

// Inclusive loop ranges inside a width x height picture; safe to index without more checks.
struct LoopRange {
  int x0, y0, x1, y1;
  bool empty() const { return x1 < x0 || y1 < y0; }
};

inline LoopRange clipToPicture(const CoveredBox& box, int width, int height) {
  if (box.empty()) return {0, 0, -1, -1};
  // Starts clamp to 0 … size and ends to -1 … size - 1: a box wholly outside comes out empty.
  const auto start = [](std::int64_t v, int size) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, size)); };
  const auto end = [](std::int64_t v, int size) { return static_cast<int>(std::clamp<std::int64_t>(v, -1, size - 1)); };
  return {start(box.left, width), start(box.top, height), end(box.right, width), end(box.bottom, height)};
}

}  // namespace goldspiral
