// Filling a box of the picture with one pixel value, clipped.
#pragma once

#include <algorithm>

#include "canvas/box.h"
#include "canvas/picture.h"

namespace goldspiral {

inline void fillBox(Picture& picture, const CoveredBox& box, std::uint32_t pixel) {
  const LoopRange loop = clipToPicture(box, picture.width, picture.height);
  if (loop.empty()) return;
  for (int y = loop.y0; y <= loop.y1; ++y) std::fill(picture.row(y) + loop.x0, picture.row(y) + loop.x1 + 1, pixel);
}

}  // namespace goldspiral
