// Filled rectangles and ellipses as horizontal spans, and text, on the picture.
#include "canvas/raster_canvas.h"

#include <algorithm>

#include "canvas/ellipse_spans.h"
#include "canvas/pen_and_brush.h"
#include "canvas/fill_box.h"

namespace goldspiral {

void RasterCanvas::rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // The pen's box is filled first and the brush over its inside, so the brush wins wherever both
  // reach.
  paintWithPenAndBrush(*this, coveredBox(x1, y1, x2, y2), [&](const CoveredBox& b, Colour c) { fillRectangle(b, c); });
}

void RasterCanvas::ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  paintWithPenAndBrush(*this, coveredBox(x1, y1, x2, y2), [&](const CoveredBox& b, Colour c) { fillEllipse(b, c); });
}

void RasterCanvas::textOut(std::int32_t x, std::int32_t y, std::string_view text) {
  std::optional<Colour> background;
  // With a clear brush no background is passed, and the picture shows behind the text.
  if (brushStyle() == BrushStyle::Solid) background = brushColour();
  text_.paint(picture_, x, y, fontSize(), fontColour(), background, text);
}

void RasterCanvas::fillRectangle(const CoveredBox& box, Colour colour) {
  fillBox(picture_, box, pixelOf(colour));
}

void RasterCanvas::fillEllipse(const CoveredBox& box, Colour colour) {
  // An empty loop means the box misses the picture entirely.
  const LoopRange loop = clipToPicture(box, picture_.width, picture_.height);
  if (loop.empty()) return;
  const std::uint32_t pixel = pixelOf(colour);
  // An ellipse is convex: covering the four corner pixels, it covers every pixel between.
  if (loop.x0 == 0 && loop.y0 == 0 && loop.x1 == picture_.width - 1 && loop.y1 == picture_.height - 1 &&
      ellipseCoversPixel(box, 0, 0) && ellipseCoversPixel(box, loop.x1, 0) && ellipseCoversPixel(box, 0, loop.y1) &&
      ellipseCoversPixel(box, loop.x1, loop.y1)) {
    // Taken only when the box reaches every edge of the picture and its ellipse covers the
    // picture's four corners.
    fillPixels(picture_.pixels.data(), picture_.pixels.size(), pixel);
    return;
  }
  const EllipseSpans spans(box);
  // A new table costs half the shape's rows: worth it while the picture shows most of them.
  const bool known = table_.width == spans.width() && table_.height == spans.height();
  const std::int64_t visibleRows = loop.y1 - loop.y0 + 1;
  // Rows are symmetric, so a table costs half the height; for a shape 1000 rows high with 400
  // visible, 1000 > 800, and each visible row is worked out alone.
  const bool tabled = spans.height() <= maxTabledHeight && (known || spans.height() <= 2 * visibleRows);
  if (tabled && !known) {
    const std::int64_t h = spans.height();
    // The old vector's storage moves into the new table, so a resize can reuse it.
    table_ = {spans.width(), h, std::move(table_.reach)};
    table_.reach.resize(static_cast<std::size_t>(h));
    for (std::int64_t j = 0; 2 * j < h; ++j)
      table_.reach[j] = table_.reach[h - 1 - j] = spans.reach(spans.rowOffset(box.top + j));
  }
  for (int y = loop.y0; y <= loop.y1; ++y) {
    // The table is indexed from the box's top row, so it serves any place of a shape of the same
    // size.
    const std::int64_t reach = tabled ? table_.reach[y - box.top] : spans.reach(spans.rowOffset(y));
    // A negative reach marks a row that misses the ellipse.
    if (reach < 0) continue;
    const auto [first, last] = spans.span(reach);
    const auto from = static_cast<int>(std::max<std::int64_t>(first, loop.x0));
    const auto to = static_cast<int>(std::min<std::int64_t>(last, loop.x1));
    if (from <= to) fillPixels(picture_.row(y) + from, static_cast<std::size_t>(to - from + 1), pixel);
  }
}

}  // namespace goldspiral
