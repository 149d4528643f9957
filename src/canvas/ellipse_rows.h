// The rows of a filled ellipse that show inside a loop range, each clipped to it: the one row
// walk that the raster, the SVG canvas, the visibility pass and the benchmarks share.
#pragma once

#include <algorithm>
#include <cstdint>

#include "canvas/box.h"
#include "canvas/ellipse_spans.h"
#include "canvas/reach_table.h"

namespace goldspiral {

// Calls visit(y, from, to) for each row y of loop that the ellipse inscribed in box covers,
// from and to inclusive and inside loop. With a table, repeated sizes reuse their reaches.
template <class Visit>
void forEachEllipseRow(const CoveredBox& box, const LoopRange& loop, ReachTable* table, Visit&& visit) {
  if (loop.empty()) return;
  // An ellipse is convex: when it covers the four corner pixels of the loop, it covers every
  // pixel between them. Only a shape that reaches past the loop on every side can.
  if (box.left < loop.x0 && box.right > loop.x1 && box.top < loop.y0 && box.bottom > loop.y1 &&
      ellipseCoversPixel(box, loop.x0, loop.y0) && ellipseCoversPixel(box, loop.x1, loop.y0) &&
      ellipseCoversPixel(box, loop.x0, loop.y1) && ellipseCoversPixel(box, loop.x1, loop.y1)) {
    for (int y = loop.y0; y <= loop.y1; ++y) visit(y, loop.x0, loop.x1);
    return;
  }
  const EllipseSpans spans(box);
  const std::int64_t* reaches = table != nullptr ? table->reachesOf(spans, box.top, loop.y1 - loop.y0 + 1) : nullptr;
  for (int y = loop.y0; y <= loop.y1; ++y) {
    const std::int64_t reach = reaches != nullptr ? reaches[y - box.top] : spans.reach(spans.rowOffset(y));
    if (reach < 0) continue;
    const auto [first, last] = spans.span(reach);
    const auto from = static_cast<int>(std::max<std::int64_t>(first, loop.x0));
    const auto to = static_cast<int>(std::min<std::int64_t>(last, loop.x1));
    if (from <= to) visit(y, from, to);
  }
}

}  // namespace goldspiral
