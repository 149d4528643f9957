// The visibility pass and the painting of what it keeps.
#include "canvas/visible_painter.h"

#include <optional>

#include "canvas/cover_mask.h"
#include "canvas/ellipse_rows.h"
#include "canvas/fill_box.h"
#include "canvas/freetype_units.h"
#include "canvas/pen_and_brush.h"
#include "canvas/text_scale.h"

namespace goldspiral {
namespace {

// One opaque fill or one text's glyphs, in the drawing's order.
struct Layer {
  enum class Kind { Rectangle, Ellipse, Text };
  Kind kind;
  CoveredBox box;  // a shape's covered box, or the bounds of a text's ink
  std::uint32_t pixel = 0;
  const PaintOp* text = nullptr;
  bool hidden = false;
  bool whole = false;                      // nothing of it is hidden
  std::size_t firstPiece = 0, pieces = 0;  // a partly hidden shape's uncovered pieces
  int visibleRows = -1;                    // a partly hidden text's rows; -1 where all of it shows
};

struct Piece {
  int y, from, to;
};

// The layers of the operations: a shape's pen and brush fills, a text's cell (with a solid
// brush) and its glyphs.
std::vector<Layer> layersOf(const std::vector<PaintOp>& ops, TextPainter& text) {
  std::vector<Layer> layers;
  layers.reserve(ops.size() + 1);
  for (const PaintOp& op : ops) {
    switch (op.kind) {
      case PaintOp::Kind::Fill:
      case PaintOp::Kind::Ellipse: {
        const auto kind = op.kind == PaintOp::Kind::Fill ? Layer::Kind::Rectangle : Layer::Kind::Ellipse;
        paintWithPenAndBrush(op.pen, op.penColour, op.brush, op.brushColour, coveredBox(op.x1, op.y1, op.x2, op.y2),
                             [&](const CoveredBox& box, Colour colour) { layers.push_back({kind, box, pixelOf(colour)}); });
        break;
      }
      case PaintOp::Kind::Text: {
        if (!text.face().loaded()) break;
        const TextScale scale = textScale(op.size, text.face());
        if (scale.ppem <= 0 || scale.ppem > maxPixelsPerEm) break;
        if (op.brush == BrushStyle::Solid) {
          const std::int64_t width = text.measure(scale.ppem, op.text);
          const CoveredBox cell{op.x1, op.y1, op.x1 + width - 1, std::int64_t{op.y1} + scale.ascent + scale.descent - 1};
          layers.push_back({Layer::Kind::Rectangle, cell, pixelOf(op.brushColour)});
        }
        const CoveredBox ink = text.inkBounds(op.x1, op.y1, op.size, op.text);
        if (!ink.empty()) layers.push_back({Layer::Kind::Text, ink, 0, &op});
        break;
      }
      case PaintOp::Kind::Caption: break;
    }
  }
  return layers;
}

// Walks the layers from the top down, keeping what each shows of itself.
class VisibilityPass {
 public:
  VisibilityPass(const Picture& picture) : mask_(picture.width, picture.height), width_(picture.width), height_(picture.height) {}

  void run(std::vector<Layer>& layers) {
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
      const LoopRange loop = clipToPicture(layer->box, width_, height_);
      if (mask_.full() || loop.empty()) {
        layer->hidden = true;
        continue;
      }
      // Each layer's rows are walked twice: once to see whether anything of it is hidden, and
      // then to cover them, keeping the pieces that show only where something is.
      layer->whole = true;
      forEachRow(*layer, loop, [&](int y, int from, int to) {
        layer->whole = layer->whole && !mask_.rowFull(y) && mask_.clear(y, from, to);
      });
      if (layer->kind == Layer::Kind::Text) {
        if (!layer->whole) keepText(*layer, loop);
        continue;
      }
      layer->firstPiece = pieces_.size();
      forEachRow(*layer, loop, [&](int y, int from, int to) {
        if (mask_.rowFull(y) || (!layer->whole && mask_.covered(y, from, to))) return;
        if (!layer->whole) mask_.forEachUncovered(y, from, to, [&](int a, int b) { pieces_.push_back({y, a, b}); });
        mask_.cover(y, from, to);
      });
      layer->pieces = pieces_.size() - layer->firstPiece;
      if (!layer->whole && layer->pieces == 0) layer->hidden = true;
    }
  }

  // The rows of a shape, or of a text's ink bounds, inside loop.
  template <class Visit>
  void forEachRow(const Layer& layer, const LoopRange& loop, Visit&& visit) {
    if (layer.kind == Layer::Kind::Ellipse) return forEachEllipseRow(layer.box, loop, &table_, visit);
    for (int y = loop.y0; y <= loop.y1; ++y) visit(y, loop.x0, loop.x1);
  }

  const std::vector<Piece>& pieces() const { return pieces_; }
  const std::vector<VisibleRows>& visibleRows() const { return visibleRows_; }

 private:
  // A partly hidden text: the pieces of its rows that show, if any. A text covers nothing.
  void keepText(Layer& layer, const LoopRange& loop) {
    VisibleRows rows(loop.y0, loop.y1);
    for (int y = loop.y0; y <= loop.y1; ++y)
      if (!mask_.rowFull(y)) mask_.forEachUncovered(y, loop.x0, loop.x1, [&](int a, int b) { rows.add(y, a, b); });
    if (rows.empty()) {
      layer.hidden = true;
      return;
    }
    rows.finish();
    layer.visibleRows = static_cast<int>(visibleRows_.size());
    visibleRows_.push_back(std::move(rows));
  }

  CoverMask mask_;
  int width_, height_;
  ReachTable table_;
  std::vector<Piece> pieces_;
  std::vector<VisibleRows> visibleRows_;
};

}  // namespace

void paintVisible(const std::vector<PaintOp>& ops, Picture& picture, TextPainter& text) {
  std::vector<Layer> layers = layersOf(ops, text);
  VisibilityPass pass(picture);
  pass.run(layers);

  for (const Layer& layer : layers) {
    if (layer.hidden) continue;
    if (layer.kind == Layer::Kind::Text) {
      const PaintOp& op = *layer.text;
      const VisibleRows* visible = layer.visibleRows >= 0 ? &pass.visibleRows()[layer.visibleRows] : nullptr;
      text.paint(picture, op.x1, op.y1, op.size, op.colour, std::nullopt, op.text, visible);
      continue;
    }
    if (layer.whole) {
      const LoopRange loop = clipToPicture(layer.box, picture.width, picture.height);
      pass.forEachRow(layer, loop, [&](int y, int from, int to) {
        fillPixels(picture.row(y) + from, static_cast<std::size_t>(to - from + 1), layer.pixel);
      });
      continue;
    }
    for (std::size_t i = layer.firstPiece; i < layer.firstPiece + layer.pieces; ++i) {
      const Piece& p = pass.pieces()[i];
      fillPixels(picture.row(p.y) + p.from, static_cast<std::size_t>(p.to - p.from + 1), layer.pixel);
    }
  }
}

}  // namespace goldspiral
