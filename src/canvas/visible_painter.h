// Painting a recorded drawing so that each pixel is painted about once.
//
// A drawing's operations are all known before the picture is shown, so only what shows is
// painted: walking from the last operation back to the first, each shape's rows are checked
// against what later opaque shapes (rectangles and ellipses) cover, and only the uncovered
// pieces are kept; a fully covered row, or a fully covered picture, is passed over at once.
// Antialiased text pixels hide nothing, but are hidden like everything else; a glyph's opaque
// runs hide like fills. The pieces are then
// painted in the drawing's order, so the picture is exactly what painting every operation in
// order on a RasterCanvas gives. A drawing with little overdraw is painted in order at once.
#pragma once

#include <vector>

#include "canvas/paint_op.h"
#include "canvas/picture.h"
#include "canvas/text_painter.h"

namespace goldspiral {

void paintVisible(const PaintOps& ops, Picture& picture, TextPainter& text);

}  // namespace goldspiral
