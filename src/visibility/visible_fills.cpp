// Painting what shows of the opaque fills, row by row against the cover mask.
#include "visibility/visible_fills.h"

#include "geometry/ellipse_rows.h"
#include "raster/fill_box.h"

namespace goldspiral {

void VisibleFills::paint(const Layer& fill, const LoopRange& loop) {
  CoverMask& mask = rows_.mask;
  const std::uint32_t pixel = fill.pixel;
  const auto paintRow = [&](int y, int from, int to) {
    // A span already wholly covered has nothing to paint and nothing new to mark.
    if (mask.covered(y, from, to)) return;
    std::uint32_t* line = rows_.picture.row(y);
    // Only the uncovered runs are painted, and the span is marked after them: marking first would
    // leave nothing to paint, and each lower layer then finds these pixels taken.
    mask.forEachUncovered(y, from, to, [&](int a, int b) { fillPixels(line + a, static_cast<std::size_t>(b - a + 1), pixel); });
    mask.cover(y, from, to);
  };
  if (fill.kind == Layer::Kind::Ellipse) {
    // Ellipse rows are walked by band, so a band lying wholly in covered blocks is passed over at
    // once.
    const auto covered = [&](int band, int from, int to) { return mask.bandCovered(band, from, to); };
    return forEachEllipseRowByBand(fill.box, loop, &table_, CoverMask::bandRows, covered, paintRow);
  }
  rows_.forEachRowOutsideCover(loop, [&](int y) { paintRow(y, loop.left, loop.right); }, [](int, int) {});
}

}  // namespace goldspiral
