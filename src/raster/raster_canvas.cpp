// Filled rectangles and ellipses as horizontal spans, and text, on the picture.
#include "raster/raster_canvas.h"

#include <algorithm>

#include "geometry/ellipse_rows.h"
#include "geometry/pen_and_brush.h"
#include "raster/fill_box.h"
#include "raster/smooth_disc.h"

namespace goldspiral {

// Only a rectangle can paint every pixel. The box it must cover is the one withPen gives when the
// pen is drawn, and the bare box when the pen is clear. For example, on a 100 x 50 picture, a
// painted box of 0 … 99 by 0 … 49 passes, but one whose right side is 98 leaves column 99
// unpainted and fails.
bool paintsEveryPixel(const PaintOp& op, int width, int height) {
  if (op.kind != PaintOp::Kind::Rectangle) return false;
  const CoveredBox box = coveredBox(op.x1, op.y1, op.x2, op.y2);
  // The clear pen leaves the box to the brush; the solid pen paints its own box first.
  const CoveredBox painted = op.pen == PenStyle::Clear ? box : withPen(box);
  // With the clear pen, only a solid brush stores the box's pixels, so any other brush style
  // answers false.
  if (op.pen == PenStyle::Clear && op.brush != BrushStyle::Solid) return false;
  return painted.left <= 0 && painted.top <= 0 && painted.right >= width - 1 && painted.bottom >= height - 1;
}

// Captions are skipped to find the first shape. Only a rectangle with both pen and brush clear,
// covering the whole picture, gives a coloured start. The mask keeps its red, green and blue and
// sets alpha to 0; a brush whose pixel is 0xFF336699 gives 0x00336699.
std::uint32_t blankPixelOf(const PaintOps& ops, int width, int height) {
  const auto first = std::find_if(ops.begin(), ops.end(), [](const PaintOp& op) { return op.kind != PaintOp::Kind::Caption; });
  if (first == ops.end() || first->kind != PaintOp::Kind::Rectangle || first->pen != PenStyle::Clear ||
      first->brush != BrushStyle::Clear)
    return Picture::white;
  const CoveredBox box = coveredBox(first->x1, first->y1, first->x2, first->y2);
  const bool whole = box.left <= 0 && box.top <= 0 && box.right >= width - 1 && box.bottom >= height - 1;
  return whole ? pixelOf(first->brushColour) & 0x00FFFFFFu : Picture::white;
}

// paintWithPenAndBrush chooses the boxes and colours for the pen and brush, and each box is stored
// whole by fillRectangle.
void RasterCanvas::rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  paintWithPenAndBrush(*this, coveredBox(x1, y1, x2, y2), [&](const CoveredBox& b, Colour c) { fillRectangle(b, c); });
}

void RasterCanvas::ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // Only a smooth circle without an outline takes the exact path. There, a brush that is not solid
  // paints nothing at all. Otherwise the disc comes from the covered box moved by exactPlace, and
  // discEdges_ is reused so its buffers carry over.
  if (edges_ == Edges::Smooth && penStyle() == PenStyle::Clear) {
    if (brushStyle() != BrushStyle::Solid) return;
    const Disc disc = exactDisc(coveredBox(x1, y1, x2, y2), exactPlace());
    return paintSmoothDisc(picture_, disc, pixelOf(brushColour()), discEdges_, share_);
  }
  paintWithPenAndBrush(*this, coveredBox(x1, y1, x2, y2), [&](const CoveredBox& b, Colour c) { fillEllipse(b, c); });
}

// A solid brush gives the text a background. Only the smooth path is given share_.
void RasterCanvas::textOut(std::int32_t x, std::int32_t y, std::string_view text) {
  std::optional<Colour> background;
  if (brushStyle() == BrushStyle::Solid) background = brushColour();
  if (edges_ == Edges::Smooth)
    return text_.paintSmooth(picture_, x, y, fontSize(), exactPlace(), fontColour(), background, text, share_);
  text_.paint(picture_, x, y, fontSize(), fontColour(), background, text);
}

void RasterCanvas::fillRectangle(const CoveredBox& box, Colour colour) {
  fillBox(picture_, box, pixelOf(colour), share_);
}

void RasterCanvas::fillEllipse(const CoveredBox& box, Colour colour) {
  const std::uint32_t pixel = pixelOf(colour);
  // forEachEllipseRow yields spans only within the rows the picture holds. Rows that belong to
  // another part's share are visited but skipped here.
  forEachEllipseRow(box, picture_.held(box), &table_, [&](int y, int from, int to) {
    if (share_.owns(y)) fillPixels(picture_.row(y) + from, static_cast<std::size_t>(to - from + 1), pixel);
  });
}

}  // namespace goldspiral
