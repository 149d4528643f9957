// The picture: a raster of 32-bit pixels (0xFFRRGGBB) owned by whoever draws on it.
#pragma once

#include <cstdint>
#include <vector>

#include "base/large_pages.h"

namespace goldspiral {

struct Picture {
  static constexpr std::uint32_t white = 0xFFFFFFFFu;

  Picture(int width, int height)
      : width(width), height(height), pixels(static_cast<std::size_t>(width) * height, white) {}

  std::uint32_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
  const std::uint32_t* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
  std::uint32_t at(int x, int y) const { return row(y)[x]; }

  int width;
  int height;
  std::vector<std::uint32_t, LargePageAllocator<std::uint32_t>> pixels;
};

}  // namespace goldspiral
