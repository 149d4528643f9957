// Painting a recorded drawing so that each pixel is painted about once.
//
// A drawing's operations are all known before the picture is shown, so only what shows is
// painted: walking from the last operation back to the first, each shape's rows are checked
// against what later opaque layers (rectangles, ellipses and the opaque runs of glyphs) cover,
// and the uncovered pieces are painted at once, each pixel by the topmost opaque layer over it;
// a band of rows lying in covered 8 x 8 blocks, or a fully covered picture, is passed over at
// once. Antialiased text pixels hide nothing but are hidden like everything else: the texts that
// show are blended afterwards, in the drawing's order, each only where no later opaque layer lies
// (the cover mask keeps, for each pixel, which layer covered it first). The picture is exactly
// what painting every operation in order on a RasterCanvas gives. A drawing with little overdraw
// is painted in order at once. A text is taken glyph by glyph from the glyph cache, or rendered
// straight, as the painter's TextCachingPolicy decides. A pass estimated at much work (the rows
// its layers span, down to the first that covers the whole picture) runs in two halves on two
// threads; a drawing with smooth edges in interleaved chunks of rows on up to six.
#pragma once

#include <memory>

#include "canvas/edges.h"
#include "canvas/paint_op.h"
#include "raster/picture.h"
#include "raster/text_painter.h"

namespace goldspiral {

// Paints the drawing into the picture. With smooth edges the operations are painted in order, each
// circle at its exact place. Returns the row from which a second thread painted the
// lower half (the first row of a band, as each pass's cover mask begins at one; with smooth
// edges, the first row of the second thread's share of interleaved chunks), or 0 where one
// thread painted the whole picture.
int paintVisible(const PaintOps& ops, Picture& picture, TextPainter& text, Edges edges = Edges::Sharp);

// A drawing painted a band of rows at a time, for a picture too large to be held whole: as for
// a whole picture, a drawing with little overdraw is painted in order, each band's rows only;
// for one with much the layers are found once and each band is passed over in its own rows.
// Every band holds exactly the rows painting the whole picture gives. The operations must
// outlive the painter.
class BandPainter {
 public:
  // Bands begin at multiples of bandRows.
  static constexpr int bandRows = 8;
  BandPainter(const PaintOps& ops, TextPainter& text, Edges edges = Edges::Sharp);
  ~BandPainter();
  BandPainter(const BandPainter&) = delete;
  BandPainter& operator=(const BandPainter&) = delete;

  // Paints the band's rows (band.top a multiple of bandRows, band.rows above 0).
  void paint(Picture& band);

  struct Held;

 private:
  std::unique_ptr<Held> held_;
  TextPainter& text_;
  Edges edges_;
};

}  // namespace goldspiral
