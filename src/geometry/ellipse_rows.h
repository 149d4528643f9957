// The rows of a filled ellipse that show inside a loop range, each clipped to it: the one row
// walk that the raster, the SVG canvas, the visibility pass and the benchmarks share.
#pragma once

#include <algorithm>
#include <cstdint>

#include "geometry/box.h"
#include "geometry/ellipse_spans.h"
#include "geometry/reach_table.h"

namespace goldspiral {

// Calls visit(y, from, to) for each row y of loop that the ellipse inscribed in box covers,
// from and to inclusive and inside loop. With a table, repeated sizes reuse their reaches.
//
// By bands of bandRows rows (rows bandRows * b … bandRows * b + bandRows - 1), where bandRows
// is above 0: skip(b, from, to) is first asked with the span of the band's rows inside loop
// (the span of its widest row), and where it answers true the band's rows are passed over.
template <class Skip, class Visit>
void forEachEllipseRowByBand(const CoveredBox& box, const LoopRange& loop, ReachTable* table, int bandRows,
                             Skip&& skip, Visit&& visit) {
  if (loop.empty()) return;
  const auto lastOfBand = [&](int y) {
    return bandRows > 0 ? std::min(loop.bottom, y / bandRows * bandRows + bandRows - 1) : loop.bottom;
  };
  const auto bandOf = [&](int y) { return bandRows > 0 ? y / bandRows : 0; };
  // An ellipse is convex: when it covers the four corner pixels of the loop, it covers every
  // pixel between them. Only a shape that reaches past the loop on every side can.
  if (box.left < loop.left && box.right > loop.right && box.top < loop.top && box.bottom > loop.bottom &&
      ellipseCoversPixel(box, loop.left, loop.top) && ellipseCoversPixel(box, loop.right, loop.top) &&
      ellipseCoversPixel(box, loop.left, loop.bottom) && ellipseCoversPixel(box, loop.right, loop.bottom)) {
    for (int y = loop.top; y <= loop.bottom;) {
      const int last = lastOfBand(y);
      if (bandRows <= 0 || !skip(bandOf(y), loop.left, loop.right))
        for (int r = y; r <= last; ++r) visit(r, loop.left, loop.right);
      y = last + 1;
    }
    return;
  }
  const EllipseSpans spans(box);
  const std::int64_t* reaches = table != nullptr ? table->reachesOf(spans, box.top, loop.height()) : nullptr;
  const auto reachOf = [&](std::int64_t y) {
    return reaches != nullptr ? reaches[y - box.top] : spans.reach(spans.rowOffset(y));
  };
  const auto clipped = [&](std::int64_t reach) {
    const auto [first, last] = spans.span(reach);
    return std::pair{static_cast<int>(std::max<std::int64_t>(first, loop.left)),
                     static_cast<int>(std::min<std::int64_t>(last, loop.right))};
  };
  for (int y = loop.top; y <= loop.bottom;) {
    const int last = lastOfBand(y);
    if (bandRows > 0) {
      const std::int64_t widest = reachOf(spans.rowNearestCentre(y, last));
      if (widest < 0) {
        y = last + 1;
        continue;
      }
      const auto [from, to] = clipped(widest);
      if (from > to || skip(bandOf(y), from, to)) {
        y = last + 1;
        continue;
      }
    }
    for (; y <= last; ++y) {
      const std::int64_t reach = reachOf(y);
      if (reach < 0) continue;
      const auto [from, to] = clipped(reach);
      if (from <= to) visit(y, from, to);
    }
  }
}

template <class Visit>
void forEachEllipseRow(const CoveredBox& box, const LoopRange& loop, ReachTable* table, Visit&& visit) {
  forEachEllipseRowByBand(box, loop, table, 0, [](int, int, int) { return false; }, visit);
}

}  // namespace goldspiral
