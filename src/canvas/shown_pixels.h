// Which pixels a layer painted after the visibility pass may still write: those that no later
// opaque layer covers.
#pragma once

#include <cstdint>

namespace goldspiral {

// Owners number the layers in the drawing's order (a later layer has a larger number) and give,
// for each pixel, the layer whose opaque paint lies on top of it there, or 0 where none does.
struct ShownPixels {
  const std::uint32_t* owners;  // row by row, width a row
  int width;
  std::uint32_t layer;  // the layer being painted

  bool shows(int x, int y) const {
    return owners[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] <= layer;
  }
};

}  // namespace goldspiral
