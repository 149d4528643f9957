// The memory of a picture painted band by band.
#pragma once

#include <algorithm>

#include "canvas/paint_op.h"
#include "raster/picture.h"
#include "raster/raster_canvas.h"

namespace goldspiral {

// One band's memory, reused for every band: new memory's first touch costs more than painting it.
// It starts blank (white, or transparent where the drawing has no background) only where the
// drawing does not paint every pixel first.
class BandMemory {
 public:
  BandMemory(const PaintOps& ops, int size, int rows)
      : white_(!paintsEveryPixelFirst(ops, size)),
        blank_(blankPixelOf(ops, size, size)),
        band_(white_ ? Picture(size, size, 0, rows, blank_) : Picture::unsetBand(size, size, 0, rows)) {}

  // Rows top … top + rows - 1, rows at most those it was made with.
  Picture& band(int top, int rows) {
    band_.holdRows(top, rows);
    if (white_ && !first_) std::fill(band_.pixels.begin(), band_.pixels.end(), blank_);
    first_ = false;
    return band_;
  }

 private:
  static bool paintsEveryPixelFirst(const PaintOps& ops, int size) {
    const auto first = std::find_if(ops.begin(), ops.end(), [](const PaintOp& op) { return op.kind != PaintOp::Kind::Caption; });
    return first != ops.end() && paintsEveryPixel(*first, size, size);
  }

  bool white_;
  std::uint32_t blank_;
  bool first_ = true;
  Picture band_;
};

}  // namespace goldspiral
