// Filling runs and boxes of the picture with one pixel value, clipped.
#pragma once

#include <cstddef>

#include "geometry/box.h"
#include "raster/picture.h"
#include "raster/row_share.h"

namespace goldspiral {

// Stores one value count times, and nothing past them: sixteen pixels a store where the
// processor has AVX-512, chosen once. Out of line, the plain loop is vectorised by g++ at -O3;
// inlined into the span loops, it was left a store at a time.
void fillPixels(std::uint32_t* first, std::size_t count, std::uint32_t pixel);

// The ways fillPixels can take, each storing the same pixels: 16 at a store where the processor
// has AVX-512, and the plain loop. fillPixels takes the widest the processor has; the other is
// here to be compared with it.
enum class FillLanes { One, Sixteen };
bool fillLanesAvailable(FillLanes lanes);
void fillPixelsBy(FillLanes lanes, std::uint32_t* first, std::size_t count, std::uint32_t pixel);

// The box's pixels in the rows the picture holds (of those, the ones the share gives).
inline void fillBox(Picture& picture, const CoveredBox& box, std::uint32_t pixel, RowShare share = {}) {
  const LoopRange loop = picture.held(box);
  if (loop.empty()) return;
  share.forEachOwned(loop.top, loop.bottom, [&](int first, int last) {
    for (int y = first; y <= last; ++y) fillPixels(picture.row(y) + loop.left, static_cast<std::size_t>(loop.width()), pixel);
  });
}

}  // namespace goldspiral
