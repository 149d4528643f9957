// Boxes of pixels: what a shape covers, and the part of it inside the picture as loop ranges.
#pragma once

#include <algorithm>
#include <cstdint>

namespace goldspiral {

// An inclusive box of pixels: columns left … right, rows top … bottom. It is empty where
// right < left or bottom < top, whatever its other bounds; nothing() is the empty box the
// program makes where it has no box to give.
template <class Coordinate>
struct PixelBox {
  Coordinate left, top, right, bottom;

  static constexpr PixelBox nothing() { return {0, 0, -1, -1}; }
  constexpr bool empty() const { return right < left || bottom < top; }
  // Of a box that is not empty.
  constexpr Coordinate width() const { return right - left + 1; }
  constexpr Coordinate height() const { return bottom - top + 1; }
  // The pixels in both; empty where they share none, or where either is empty.
  constexpr PixelBox intersected(const PixelBox& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
  // The smallest box holding the pixels of both: an empty box adds nothing, whatever its bounds.
  constexpr PixelBox united(const PixelBox& other) const {
    if (other.empty()) return *this;
    if (empty()) return other;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }
  friend constexpr bool operator==(const PixelBox&, const PixelBox&) = default;
};

// One idea in two widths, kept apart because what their bounds may hold differs. A covered box
// is in picture coordinates, anywhere: 64 bits, so that no 32-bit box widened by the pen, nor a
// glyph's box moved to a 64-bit pen, can overflow. A loop range lies inside the picture (or is
// empty), so its ints index the picture without more checks. (A glyph keeps its ink's box
// relative to the pen in ints as well: glyphs are at most a few thousand pixels.)
using CoveredBox = PixelBox<std::int64_t>;
using LoopRange = PixelBox<int>;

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

// The part of a box inside a width x height picture, as loop ranges.
inline LoopRange clipToPicture(const CoveredBox& box, int width, int height) {
  if (box.empty()) return LoopRange::nothing();
  // Starts clamp to 0 … size and ends to -1 … size - 1: a box wholly outside comes out empty.
  const auto start = [](std::int64_t v, int size) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, size)); };
  const auto end = [](std::int64_t v, int size) { return static_cast<int>(std::clamp<std::int64_t>(v, -1, size - 1)); };
  return {start(box.left, width), start(box.top, height), end(box.right, width), end(box.bottom, height)};
}

}  // namespace goldspiral
