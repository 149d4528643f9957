// Filling runs and boxes of the picture with one pixel value, clipped.
#pragma once

#include <cstddef>

#include "geometry/box.h"
#include "raster/picture.h"

namespace goldspiral {

// Stores one value count times, and nothing past them: sixteen pixels a store where the
// processor has AVX-512, chosen once. Out of line, the plain loop is vectorised by g++ at -O3;
// inlined into the span loops, it was left a store at a time.
void fillPixels(std::uint32_t* first, std::size_t count, std::uint32_t pixel);

inline void fillBox(Picture& picture, const CoveredBox& box, std::uint32_t pixel) {
  const LoopRange loop = picture.held(box);
  if (loop.empty()) return;
  for (int y = loop.y0; y <= loop.y1; ++y)
    fillPixels(picture.row(y) + loop.x0, static_cast<std::size_t>(loop.x1 - loop.x0 + 1), pixel);
}

}  // namespace goldspiral
