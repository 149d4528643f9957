// The visibility pass and the painting of what it keeps.
#include "canvas/visible_painter.h"

#include <algorithm>
#include <cstdlib>

#include "canvas/cover_mask.h"
#include "canvas/ellipse_rows.h"
#include "canvas/fill_box.h"
#include "canvas/large_pages.h"
#include "canvas/freetype_units.h"
#include "canvas/pen_and_brush.h"
#include "canvas/raster_canvas.h"
#include "canvas/recording_canvas.h"
#include "canvas/shown_pixels.h"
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
  std::size_t firstPiece = 0, pieces = 0;  // a text's glyphs that show
  bool uncached = false;                   // a text rendered straight into the picture
  bool whole = false;                      // an uncached text that shows all of itself
  LoopRange shows{0, 0, -1, -1};           // an uncached text's box of what shows
};

using Layers = std::vector<Layer, LargePageAllocator<Layer>>;

// A glyph of a text that shows, at a size the cache holds.
struct GlyphPart {
  char32_t code;
  std::int64_t penX;
  bool whole;                 // all of it shows
  int firstRow, lastRow;      // the picture rows where any of it shows
};

// The layers of the operations: a shape's pen and brush fills, a text's cell (with a solid
// brush) and its glyphs.
Layers layersOf(const PaintOps& ops, TextPainter& text) {
  Layers layers;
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

// Walks the layers from the top down. The pieces of fills that show are painted at once: each
// pixel is painted by the topmost opaque layer over it, so they never overlap and their order
// does not matter. What each text shows of itself is kept, to be blended afterwards in the
// drawing's order over the opaque pixels beneath it: where a text shows only in part, the
// owners of the pixels (the layer number of the opaque paint on top of each) tell which of its
// pixels show.
class VisibilityPass {
 public:
  VisibilityPass(Picture& picture, TextPainter& text, bool texts)
      : picture_(picture), text_(text), mask_(picture.width, picture.height), width_(picture.width), height_(picture.height) {
    if (texts) mask_.keepOwners();
  }

  // Layer i (from 0) is numbered i + 1 as an owner.
  static std::uint32_t ownerOf(std::size_t layer) { return static_cast<std::uint32_t>(layer + 1); }
  ShownPixels shownFor(std::size_t layer) const { return {mask_.owners(), width_, ownerOf(layer)}; }

  void run(Layers& layers) {
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
      mask_.setOwner(ownerOf(static_cast<std::size_t>(layers.rend() - layer - 1)));
      const LoopRange loop = clipToPicture(layer->box, width_, height_);
      if (mask_.full() || loop.empty()) {
        layer->hidden = true;
        continue;
      }
      if (layer->kind == Layer::Kind::Text) {
        keepText(*layer, loop);
        continue;
      }
      const std::uint32_t pixel = layer->pixel;
      forEachShownRow(*layer, loop, [&](int y, int from, int to) {
        if (mask_.covered(y, from, to)) return;
        std::uint32_t* line = picture_.row(y);
        mask_.forEachUncovered(y, from, to, [&](int a, int b) { fillPixels(line + a, static_cast<std::size_t>(b - a + 1), pixel); });
        mask_.cover(y, from, to);
      });
      layer->hidden = true;  // painted already
    }
  }

  // The rows of a shape inside loop, a band at a time: the rows of a band whose blocks are
  // covered under all of them are passed over.
  template <class Visit>
  void forEachShownRow(const Layer& layer, const LoopRange& loop, Visit&& visit) {
    if (layer.kind == Layer::Kind::Ellipse) {
      const auto covered = [&](int band, int from, int to) { return mask_.bandCovered(band, from, to); };
      return forEachEllipseRowByBand(layer.box, loop, &table_, CoverMask::bandRows, covered, visit);
    }
    forEachRowOutsideCover(loop, [&](int y) { visit(y, loop.x0, loop.x1); }, [](int, int) {});
  }

  // Calls visit(y) for each row of loop, except those of bands covered across loop's columns:
  // for those, covered(first, last) once for each band's rows.
  template <class Visit, class Covered>
  void forEachRowOutsideCover(const LoopRange& loop, Visit&& visit, Covered&& covered) const {
    for (int y = loop.y0; y <= loop.y1;) {
      const int band = y / CoverMask::bandRows;
      const int last = std::min(loop.y1, band * CoverMask::bandRows + CoverMask::bandRows - 1);
      if (mask_.bandCovered(band, loop.x0, loop.x1)) {
        covered(y, last);
      } else {
        for (int r = y; r <= last; ++r) visit(r);
      }
      y = last + 1;
    }
  }

  const std::vector<GlyphPart>& glyphParts() const { return glyphParts_; }

 private:
  // A text shows wholly, in part, or not at all. At a size the cache holds (and met again) it is
  // taken glyph by glyph, each by the rows of its ink, and its opaque runs hide what lies under
  // them; otherwise it is rendered straight, clipped to the box of what shows, and hides nothing.
  void keepText(Layer& layer, const LoopRange& loop) {
    const CoverMask::Cover cover = coverOfBox(loop);
    const bool whole = cover == CoverMask::Cover::None;
    if (cover == CoverMask::Cover::All) {
      layer.hidden = true;
      return;
    }
    const PaintOp& op = *layer.text;
    const TextScale scale = textScale(op.size, text_.face());
    const std::int64_t baseline = std::int64_t{op.y1} + scale.ascent;
    // Glyphs not yet rendered at this size are first taken by their bounds from the face's
    // metrics: a text hidden glyph by glyph costs no rendering.
    if (!text_.allCached(scale.ppem, op.text)) {
      bool mayShow = false;
      text_.forEachGlyphBound(scale.ppem, op.x1, baseline, op.text, [&](const CoveredBox& box) {
        const LoopRange glyph = clipToPicture(box, width_, height_);
        mayShow = mayShow || (!glyph.empty() && coverOfBox(glyph) != CoverMask::Cover::All);
      });
      if (!mayShow) {
        layer.hidden = true;
        return;
      }
    }
    // Glyph by glyph where the size is cached or comes again; otherwise by rows, rendered straight.
    const bool again = text_.noteSize(scale.ppem) >= 2;
    layer.uncached = scale.ppem > text_.cacheMaxPpem() || (!again && !text_.allCached(scale.ppem, op.text));
    if (!layer.uncached) {
      layer.firstPiece = glyphParts_.size();
      text_.forEachGlyph(scale.ppem, op.x1, op.text, width_, [&](const Glyph& glyph, char32_t code, std::int64_t penX) {
        keepGlyph(glyph, code, penX, baseline);
      });
      layer.pieces = glyphParts_.size() - layer.firstPiece;
      layer.hidden = layer.pieces == 0;
      return;
    }
    layer.whole = whole;
    if (whole) return;
    // Rendered straight, it is rasterised only across the box of what shows.
    LoopRange shows{loop.x1 + 1, loop.y1 + 1, loop.x0 - 1, loop.y0 - 1};
    forEachRowOutsideCover(
        loop,
        [&](int y) {
          if (mask_.covered(y, loop.x0, loop.x1)) return;
          mask_.forEachUncovered(y, loop.x0, loop.x1, [&](int a, int b) {
            shows = {std::min(shows.x0, a), std::min(shows.y0, y), std::max(shows.x1, b), std::max(shows.y1, y)};
          });
        },
        [](int, int) {});
    layer.shows = shows;
  }

  // How much of a box in the picture is covered: none, some, or all of it.
  CoverMask::Cover coverOfBox(const LoopRange& loop) const {
    bool none = true, all = true;
    forEachRowOutsideCover(
        loop,
        [&](int y) {
          if (!none && !all) return;
          const CoverMask::Cover cover = mask_.coverOf(y, loop.x0, loop.x1);
          none = none && cover == CoverMask::Cover::None;
          all = all && cover == CoverMask::Cover::All;
        },
        [&](int, int) { none = false; });
    return none ? CoverMask::Cover::None : all ? CoverMask::Cover::All : CoverMask::Cover::Some;
  }

  // Each row of the glyph from its first run to its last, inside the picture.
  void keepGlyph(const Glyph& glyph, char32_t code, std::int64_t penX, std::int64_t baseline) {
    const LoopRange loop =
        clipToPicture({penX + glyph.left, baseline + glyph.top, penX + glyph.right, baseline + glyph.bottom}, width_, height_);
    if (loop.empty()) return;
    const auto inkOf = [&](int y) {
      const auto runs = glyph.row(static_cast<int>(y - baseline - glyph.top));
      if (runs.empty()) return std::pair{1, 0};
      const Glyph::Run& a = runs.front();
      const Glyph::Run& b = runs.back();
      return std::pair{static_cast<int>(std::max<std::int64_t>(loop.x0, penX + a.column)),
                       static_cast<int>(std::min<std::int64_t>(loop.x1, penX + b.column + b.length - 1))};
    };
    // A narrow glyph is taken 64 pixels at a time, by its bits; a wide one by the span of each
    // row's ink.
    const std::int64_t bitsLeft = penX + glyph.left;  // the picture column of each row's bit 0
    const auto bitsOf = [&](std::span<const std::uint64_t> bits, int y) {
      return bits.subspan(static_cast<std::size_t>(y - baseline - glyph.top) * static_cast<std::size_t>(glyph.bitWords),
                          static_cast<std::size_t>(glyph.bitWords));
    };
    bool whole = true, any = false;
    int firstRow = 0, lastRow = -1;
    const auto shows = [&](int y) {
      if (!any) firstRow = y;
      any = true, lastRow = y;
    };
    forEachRowOutsideCover(
        loop,
        [&](int y) {
          if (glyph.bitWords > 0) {
            std::int64_t x = bitsLeft;
            for (const std::uint64_t ink : bitsOf(glyph.inkBits, y)) {
              const CoverMask::Bits covered = mask_.bitsAt(y, x);
              whole = whole && (ink & covered) == 0;
              if ((ink & ~covered) != 0) shows(y);
              x += 64;
            }
            return;
          }
          const auto [from, to] = inkOf(y);
          if (from > to) return;
          const CoverMask::Cover cover = mask_.coverOf(y, from, to);
          whole = whole && cover == CoverMask::Cover::None;
          if (cover != CoverMask::Cover::All) shows(y);
        },
        [&](int, int) { whole = false; });
    if (!any) return;
    glyphParts_.push_back({code, penX, whole, firstRow, lastRow});
    // An opaque run replaces what lies under it, whatever that was: it hides like a fill.
    forEachRowOutsideCover(
        loop,
        [&](int y) {
          if (glyph.bitWords > 0) {
            std::int64_t x = bitsLeft;
            for (const std::uint64_t opaque : bitsOf(glyph.opaqueBits, y)) {
              mask_.coverBits(y, x, opaque);
              x += 64;
            }
            return;
          }
          for (const Glyph::Run& run : glyph.row(static_cast<int>(y - baseline - glyph.top))) {
            if (run.coverage != 255) continue;
            const auto from = static_cast<int>(std::max<std::int64_t>(loop.x0, penX + run.column));
            const auto to = static_cast<int>(std::min<std::int64_t>(loop.x1, penX + run.column + run.length - 1));
            if (from <= to) mask_.cover(y, from, to);
          }
        },
        [](int, int) {});
  }

  Picture& picture_;
  TextPainter& text_;
  CoverMask mask_;
  int width_, height_;
  ReachTable table_;
  std::vector<GlyphPart> glyphParts_;
};

// How many times over the operations could paint the picture: the area of each shape's box and
// of each text's em squares inside the picture, added up, in pictures.
double overdrawOf(const PaintOps& ops, const Picture& picture) {
  const auto areaOf = [&](const CoveredBox& box) {
    const LoopRange loop = clipToPicture(box, picture.width, picture.height);
    return loop.empty() ? 0.0 : double(loop.x1 - loop.x0 + 1) * double(loop.y1 - loop.y0 + 1);
  };
  double area = 0;
  for (const PaintOp& op : ops) {
    if (op.kind == PaintOp::Kind::Fill || op.kind == PaintOp::Kind::Ellipse) {
      area += areaOf(coveredBox(op.x1, op.y1, op.x2, op.y2));
    } else if (op.kind == PaintOp::Kind::Text) {
      const std::int64_t em = std::min<std::int64_t>(std::abs(std::int64_t{op.size}) * 4 / 3, maxPixelsPerEm);
      area += areaOf({op.x1, op.y1, op.x1 + em * static_cast<std::int64_t>(op.text.size()), std::int64_t{op.y1} + em});
    }
  }
  return area / (double(picture.width) * double(picture.height));
}

// Below this much overdraw the pass costs more than the painting it saves.
constexpr double overdrawWorthAPass = 3.0;

}  // namespace

void paintVisible(const PaintOps& ops, Picture& picture, TextPainter& text) {
  if (overdrawOf(ops, picture) < overdrawWorthAPass) {
    RasterCanvas canvas(picture, text);
    return replay(ops, canvas);
  }
  Layers layers = layersOf(ops, text);
  const bool texts = std::any_of(layers.begin(), layers.end(), [](const Layer& l) { return l.kind == Layer::Kind::Text; });
  VisibilityPass pass(picture, text, texts);
  pass.run(layers);

  for (std::size_t i = 0; i < layers.size(); ++i) {
    const Layer& layer = layers[i];
    if (layer.hidden) continue;
    const PaintOp& op = *layer.text;
    const ShownPixels shown = pass.shownFor(i);
    if (layer.uncached) {
      text.paint(picture, op.x1, op.y1, op.size, op.colour, std::nullopt, op.text, TextPainter::Caching::Uncached,
                 layer.whole ? nullptr : &shown, layer.whole ? nullptr : &layer.shows);
      continue;
    }
    const TextScale scale = textScale(op.size, text.face());
    for (std::size_t g = layer.firstPiece; g < layer.firstPiece + layer.pieces; ++g) {
      const GlyphPart& part = pass.glyphParts()[g];
      text.paintGlyph(picture, scale.ppem, part.code, part.penX, std::int64_t{op.y1} + scale.ascent, op.colour,
                      part.whole ? nullptr : &shown, part.firstRow, part.lastRow);
    }
  }
}

}  // namespace goldspiral
