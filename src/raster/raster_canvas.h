// The canvas that paints into a picture: scanline fills clipped to it, text by FreeType.
#pragma once

#include "geometry/box.h"
#include "canvas/canvas.h"
#include "canvas/edges.h"
#include "canvas/paint_op.h"
#include "raster/picture.h"
#include "geometry/reach_table.h"
#include "raster/disc_coverage.h"
#include "raster/row_share.h"
#include "raster/text_painter.h"

namespace goldspiral {

class RasterCanvas : public Canvas {
 public:
  // With smooth edges, a circle filled without an outline is painted at its exact place. A
  // canvas given a share of the rows paints those rows only.
  RasterCanvas(Picture& picture, TextPainter& text, Edges edges = Edges::Sharp, RowShare share = {})
      : picture_(picture), text_(text), edges_(edges), share_(share) {}

  void rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void textOut(std::int32_t x, std::int32_t y, std::string_view text) override;

 private:
  void fillRectangle(const CoveredBox& box, Colour colour);
  void fillEllipse(const CoveredBox& box, Colour colour);

  Picture& picture_;
  TextPainter& text_;
  Edges edges_;
  RowShare share_;

  ReachTable table_;
  DiscEdges discEdges_;  // smooth circles' edges, kept from circle to circle
};

// Whether painting the operation stores every pixel of a width x height picture (a box over all
// of it, filled or drawn with the pen): a picture it is painted first on need not start white.
bool paintsEveryPixel(const PaintOp& op, int width, int height);
// The pixel a drawing's picture starts as: white, or, for a drawing whose first shape is a
// background left clear (a style without one), that background's colour with alpha 0, so
// that what no shape paints stays transparent and a file that cannot be shows that colour.
std::uint32_t blankPixelOf(const PaintOps& ops, int width, int height);

}  // namespace goldspiral
