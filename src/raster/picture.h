// The picture: a raster of 32-bit pixels (0xFFRRGGBB; 0x00RRGGBB where a drawing without a
// background paints nothing) owned by whoever draws on it, or a band
// of its rows, for a picture too large to be held whole.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/large_pages.h"
#include "geometry/box.h"

namespace goldspiral {

struct Picture {
  static constexpr std::uint32_t white = 0xFFFFFFFFu;

  Picture(int width, int height, std::uint32_t blank = white)
      : width(width), height(height), pixels(static_cast<std::size_t>(width) * height, blank) {}
  // Rows top … top + rows - 1 of a width x height picture. Shapes are clipped to the whole
  // picture; only painting limited to these rows may use the band.
  Picture(int width, int height, int top, int rows, std::uint32_t blank = white)
      : width(width), height(height), top(top), rows(rows), pixels(static_cast<std::size_t>(width) * rows, blank) {}

  // A band whose pixels are left unset, for a drawing that paints every one of them first.
  static Picture unsetBand(int width, int height, int top, int rows) { return Picture(width, height, top, rows, Unset{}); }

  // The same memory holding rows newTop … newTop + newRows - 1 instead, newRows at most the rows
  // it was made with; the pixels are left as they were.
  void holdRows(int newTop, int newRows) {
    top = newTop;
    rows = newRows;
    pixels.resize(static_cast<std::size_t>(width) * rows);  // within its capacity: never moved
  }

  std::uint32_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y - top) * width; }
  const std::uint32_t* row(int y) const { return pixels.data() + static_cast<std::size_t>(y - top) * width; }
  std::uint32_t at(int x, int y) const { return row(y)[x]; }
  // Every column of the rows held.
  LoopRange heldBox() const { return {0, top, width - 1, top + rows - 1}; }
  // The part of a box inside the picture and inside the rows held, as loop ranges.
  LoopRange held(const CoveredBox& box) const { return clipToPicture(box, width, height).intersected(heldBox()); }

  int width;
  int height;
  int top = 0;        // the first row held
  int rows = height;  // how many rows are held
  std::vector<std::uint32_t, LargePageAllocator<std::uint32_t>> pixels;

 private:
  struct Unset {};
  // The allocator leaves elements made without a value as they are.
  Picture(int width, int height, int top, int rows, Unset)
      : width(width), height(height), top(top), rows(rows), pixels(static_cast<std::size_t>(width) * rows) {}
};

}  // namespace goldspiral
