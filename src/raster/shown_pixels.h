// Which pixels a text painted after the visibility pass may still write: those that no opaque
// layer after it covers.
#pragma once

#include <cstdint>

namespace goldspiral {

// Layers are told apart by how many texts come before them in the drawing: a text's rank is the
// number of texts before it, and an opaque layer's owner number the number of texts before it.
// An opaque layer lies after a text exactly when its number is above the text's rank. Each pixel
// keeps the number of the topmost opaque paint over it (a text's own opaque runs count as its
// rank), 0 where none lies.
struct ShownPixels {
  const std::uint16_t* owners;  // row by row from row top, width a row
  int width, top;
  std::uint16_t rank;  // the text being painted

  bool shows(int x, int y) const {
    return owners[static_cast<std::size_t>(y - top) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] <= rank;
  }
};

}  // namespace goldspiral
