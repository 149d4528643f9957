// From a drawing's operations to the visibility pass's layers.
#include "visibility/layers.h"

#include "fonts/freetype_units.h"
#include "geometry/pen_and_brush.h"

namespace goldspiral {

// Turns each operation into zero or more layers in drawing order; every layer's owner is the
// number of text layers pushed before it.
Layers layersOf(const PaintOps& ops, TextLayout& text) {
  Layers layers;
  layers.reserve(ops.size() + 1);
  std::uint16_t texts = 0;
  ScaleOfSize scaleOf(text);
  for (const PaintOp& op : ops) {
    switch (op.kind) {
      case PaintOp::Kind::Rectangle:
      case PaintOp::Kind::Ellipse: {
        const auto kind = op.kind == PaintOp::Kind::Rectangle ? Layer::Kind::Rectangle : Layer::Kind::Ellipse;
        // Each fill the pen and brush give becomes an opaque layer of the shape's kind, carrying
        // the current text count.
        paintWithPenAndBrush(op.pen, op.penColour, op.brush, op.brushColour, coveredBox(op.x1, op.y1, op.x2, op.y2),
                             [&](const CoveredBox& box, Colour colour) { layers.push_back({kind, box, pixelOf(colour), nullptr, texts}); });
        break;
      }
      case PaintOp::Kind::Text: {
        if (!text.face().loaded()) break;
        const TextScale scale = scaleOf(op.size);
        // A missing face or an unusable pixel size gives no layers and leaves the count unchanged.
        if (scale.ppem <= 0 || scale.ppem > maxPixelsPerEm) break;
        // A solid cell goes in before its glyphs, sharing the text's owner.
        if (op.brush == BrushStyle::Solid)
          layers.push_back({Layer::Kind::Rectangle, textCell(op.x1, op.y1, scale, text.measure(scale.ppem, op.text)),
                            pixelOf(op.brushColour), nullptr, texts});
        const CoveredBox ink = text.inkBounds(op.x1, op.y1, op.size, op.text);
        // Only a text with ink advances the count, so later layers outrank it.
        if (!ink.empty()) layers.push_back({Layer::Kind::Text, ink, 0, &op, texts++});
        break;
      }
      case PaintOp::Kind::Caption: break;
    }
  }
  return layers;
}

}  // namespace goldspiral
