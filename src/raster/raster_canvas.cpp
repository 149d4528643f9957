// Filled rectangles and ellipses as horizontal spans, and text, on the picture.
#include "raster/raster_canvas.h"

#include <algorithm>

#include "geometry/ellipse_rows.h"
#include "geometry/pen_and_brush.h"
#include "raster/fill_box.h"
#include "raster/smooth_disc.h"

namespace goldspiral {

bool paintsEveryPixel(const PaintOp& op, int width, int height) {
  if (op.kind != PaintOp::Kind::Rectangle) return false;
  const CoveredBox box = coveredBox(op.x1, op.y1, op.x2, op.y2);
  // The clear pen leaves the box to the brush; the solid pen paints its own box first.
  const CoveredBox painted = op.pen == PenStyle::Clear ? box : withPen(box);
  if (op.pen == PenStyle::Clear && op.brush != BrushStyle::Solid) return false;
  return painted.left <= 0 && painted.top <= 0 && painted.right >= width - 1 && painted.bottom >= height - 1;
}

void RasterCanvas::rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  paintWithPenAndBrush(*this, coveredBox(x1, y1, x2, y2), [&](const CoveredBox& b, Colour c) { fillRectangle(b, c); });
}

void RasterCanvas::ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (edges_ == Edges::Smooth && penStyle() == PenStyle::Clear) {
    if (brushStyle() != BrushStyle::Solid) return;
    const Disc disc = exactDisc(coveredBox(x1, y1, x2, y2), exactPlace());
    return paintSmoothDisc(picture_, disc.cx, disc.cy, disc.r, pixelOf(brushColour()));
  }
  paintWithPenAndBrush(*this, coveredBox(x1, y1, x2, y2), [&](const CoveredBox& b, Colour c) { fillEllipse(b, c); });
}

void RasterCanvas::textOut(std::int32_t x, std::int32_t y, std::string_view text) {
  std::optional<Colour> background;
  if (brushStyle() == BrushStyle::Solid) background = brushColour();
  text_.paint(picture_, x, y, fontSize(), fontColour(), background, text);
}

void RasterCanvas::fillRectangle(const CoveredBox& box, Colour colour) {
  fillBox(picture_, box, pixelOf(colour));
}

void RasterCanvas::fillEllipse(const CoveredBox& box, Colour colour) {
  const std::uint32_t pixel = pixelOf(colour);
  forEachEllipseRow(box, picture_.held(box), &table_, [&](int y, int from, int to) {
    fillPixels(picture_.row(y) + from, static_cast<std::size_t>(to - from + 1), pixel);
  });
}

}  // namespace goldspiral
