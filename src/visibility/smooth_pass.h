// The visibility pass for smooth edges. Walking from the last operation back to the first, the
// pixels a circle covers whole that no later layer has covered whole are painted at once and
// marked covered; the pixels of its edge that are still uncovered are kept with the part of them
// it covers, and the texts with the pixels no later circle covers whole. Then the edges and the
// texts are blended over them in the drawing's order: each pixel is its topmost whole cover with
// every edge and text above it blended on, exactly as painting every operation in order gives.
#pragma once

#include "canvas/paint_op.h"
#include "raster/picture.h"
#include "raster/text_painter.h"

namespace goldspiral {

// Whether the pass can paint these operations: fills without an outline, texts without a cell,
// and few enough texts for the cover mask's owners.
bool smoothPassPaints(const PaintOps& ops);

// Paints rows top … bottom (top a multiple of the cover mask's band rows) of the picture.
void paintSmoothRows(const PaintOps& ops, Picture& picture, TextPainter& text, int top, int bottom);

}  // namespace goldspiral
