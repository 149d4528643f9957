// A recorded drawing as the layers the visibility pass walks: opaque fills and texts' glyphs.
#pragma once

#include <cstdint>
#include <vector>

#include "base/large_pages.h"
#include "canvas/paint_op.h"
#include "fonts/text_scale.h"
#include "geometry/box.h"
#include "raster/text_painter.h"

namespace goldspiral {

// One opaque fill or one text's glyphs, in the drawing's order.
struct Layer {
  enum class Kind { Rectangle, Ellipse, Text };
  Kind kind;
  CoveredBox box;  // a shape's covered box, or the bounds of a text's ink
  std::uint32_t pixel = 0;
  const PaintOp* text = nullptr;
  // The number the cover mask gives the opaque pixels of this layer: how many texts come before
  // it in the drawing. For a text it is also its rank: the opaque layers above the rank lie
  // after it and hide it (see ShownPixels).
  std::uint16_t owner = 0;
  std::uint16_t rank() const { return owner; }
};

using Layers = std::vector<Layer, LargePageAllocator<Layer>>;

// The pixel sizes of texts' point sizes, the last one kept: texts of one size come in runs,
// and working a size out takes three divisions. The face is asked for only when needed.
class ScaleOfSize {
 public:
  explicit ScaleOfSize(TextLayout& text) : text_(text) {}
  const TextScale& operator()(std::int32_t points) {
    if (!known_ || points != points_) scale_ = textScale(points, text_.face()), points_ = points, known_ = true;
    return scale_;
  }

 private:
  TextLayout& text_;
  bool known_ = false;
  std::int32_t points_ = 0;
  TextScale scale_{};
};

// The layers of the operations: a shape's pen and brush fills, a text's cell (with a solid
// brush) and its glyphs.
Layers layersOf(const PaintOps& ops, TextLayout& text);

}  // namespace goldspiral
