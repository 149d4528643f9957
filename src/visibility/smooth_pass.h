// The visibility pass for smooth edges. Walking from the last operation back to the first, the
// pixels a circle covers whole that no later layer has covered whole are painted at once and
// marked covered; the pixels of its edge that are still uncovered are kept with the part of them
// it covers. A text's glyphs, at their exact places, are taken the same way: the pixels a glyph
// covers whole hide what lies beneath like a fill, the others are kept. Then the edges are
// blended over them in the drawing's order: each pixel is its topmost whole cover with every
// edge above it blended on, exactly as painting every operation in order gives.
#pragma once

#include "canvas/paint_op.h"
#include "raster/picture.h"
#include "raster/row_share.h"
#include "raster/text_painter.h"

namespace goldspiral {

// Whether the pass can paint these operations: fills without an outline, texts without a cell.
bool smoothPassPaints(const PaintOps& ops);

// Paints rows top … bottom (top a multiple of the cover mask's band rows) of the picture, those
// of them the share gives it.
void paintSmoothRows(const PaintOps& ops, Picture& picture, TextPainter& text, int top, int bottom, RowShare share = {});

}  // namespace goldspiral
