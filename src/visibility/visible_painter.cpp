// The visibility pass and the painting of what it keeps.
#include "visibility/visible_painter.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <limits>
#include <span>
#include <thread>

#include "visibility/cover_mask.h"
#include "geometry/ellipse_rows.h"
#include "raster/fill_box.h"
#include "fonts/freetype_units.h"
#include "base/large_pages.h"
#include "geometry/pen_and_brush.h"
#include "raster/raster_canvas.h"
#include "canvas/recording_canvas.h"
#include "raster/shown_pixels.h"
#include "fonts/text_scale.h"

namespace goldspiral {
namespace {

// One opaque fill or one text's glyphs, in the drawing's order.
struct Layer {
  enum class Kind { Rectangle, Ellipse, Text };
  Kind kind;
  CoveredBox box;  // a shape's covered box, or the bounds of a text's ink
  std::uint32_t pixel = 0;
  const PaintOp* text = nullptr;
  std::uint16_t textsBefore = 0;  // texts before it in the drawing: its owner number, or rank
};

// What one pass found of a text in its rows.
struct TextState {
  std::size_t layer = 0;
  bool hidden = false;                       // nothing of it shows
  bool uncached = false;                     // a text rendered straight into the picture
  bool whole = false;                        // an uncached text that shows all of itself
  std::uint32_t firstPiece = 0, pieces = 0;  // a text's glyphs that show
  LoopRange shows{0, 0, -1, -1};             // an uncached text's box of what shows
};

using Layers = std::vector<Layer, LargePageAllocator<Layer>>;

// A glyph of a text that shows, at a size the cache holds.
struct GlyphPart {
  char32_t code;
  std::int64_t penX;
  bool whole;             // all of it shows
  int firstRow, lastRow;  // the picture rows where any of it shows (all its ink rows, if whole)
};

// The pixel sizes of texts' point sizes, the last one kept: texts of one size come in runs,
// and working a size out takes three divisions. The face is asked for only when needed.
class ScaleOfSize {
 public:
  explicit ScaleOfSize(TextPainter& text) : text_(text) {}
  const TextScale& operator()(std::int32_t points) {
    if (!known_ || points != points_) scale_ = textScale(points, text_.face()), points_ = points, known_ = true;
    return scale_;
  }

 private:
  TextPainter& text_;
  bool known_ = false;
  std::int32_t points_ = 0;
  TextScale scale_{};
};

// The layers of the operations: a shape's pen and brush fills, a text's cell (with a solid
// brush) and its glyphs.
Layers layersOf(const PaintOps& ops, TextPainter& text) {
  Layers layers;
  layers.reserve(ops.size() + 1);
  std::uint16_t texts = 0;
  ScaleOfSize scaleOf(text);
  for (const PaintOp& op : ops) {
    switch (op.kind) {
      case PaintOp::Kind::Fill:
      case PaintOp::Kind::Ellipse: {
        const auto kind = op.kind == PaintOp::Kind::Fill ? Layer::Kind::Rectangle : Layer::Kind::Ellipse;
        paintWithPenAndBrush(op.pen, op.penColour, op.brush, op.brushColour, coveredBox(op.x1, op.y1, op.x2, op.y2),
                             [&](const CoveredBox& box, Colour colour) { layers.push_back({kind, box, pixelOf(colour), nullptr, texts}); });
        break;
      }
      case PaintOp::Kind::Text: {
        if (!text.face().loaded()) break;
        const TextScale scale = scaleOf(op.size);
        if (scale.ppem <= 0 || scale.ppem > maxPixelsPerEm) break;
        if (op.brush == BrushStyle::Solid) {
          const std::int64_t width = text.measure(scale.ppem, op.text);
          const CoveredBox cell{op.x1, op.y1, op.x1 + width - 1, std::int64_t{op.y1} + scale.ascent + scale.descent - 1};
          layers.push_back({Layer::Kind::Rectangle, cell, pixelOf(op.brushColour), nullptr, texts});
        }
        const CoveredBox ink = text.inkBounds(op.x1, op.y1, op.size, op.text);
        if (!ink.empty()) layers.push_back({Layer::Kind::Text, ink, 0, &op, texts++});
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
// owners of the pixels (the number of the opaque paint on top of each) tell which of its pixels
// show.
class VisibilityPass {
 public:
  // A pass over the picture's rows top … bottom (top a multiple of the mask's band height); a
  // drawing with texts keeps the owners of the pixels.
  VisibilityPass(Picture& picture, TextPainter& text, bool texts, int top, int bottom)
      : picture_(picture),
        text_(text),
        mask_(picture.width, bottom - top + 1, top),
        rows_{0, top, picture.width - 1, bottom} {
    if (texts) mask_.keepOwners();
  }

  // Walks the layers from the last to the first, painting the fills' pieces that show and
  // keeping what shows of the texts.
  void run(const Layers& layers) {
    shownTexts_.clear();
    for (std::size_t i = layers.size(); i-- > 0;) {
      const Layer& layer = layers[i];
      mask_.setOwner(layer.textsBefore);
      const LoopRange loop = inRows(layer.box);
      if (mask_.full() || loop.empty()) continue;
      if (layer.kind == Layer::Kind::Text) {
        TextState state{i};
        keepText(layer, state, loop);
        if (!state.hidden) shownTexts_.push_back(state);
        continue;
      }
      const std::uint32_t pixel = layer.pixel;
      forEachShownRow(layer, loop, [&](int y, int from, int to) {
        if (mask_.covered(y, from, to)) return;
        std::uint32_t* line = picture_.row(y);
        mask_.forEachUncovered(y, from, to, [&](int a, int b) { fillPixels(line + a, static_cast<std::size_t>(b - a + 1), pixel); });
        mask_.cover(y, from, to);
      });
    }
  }

  // Then blends the texts that show, in the drawing's order, within the pass's rows.
  void paintTexts(const Layers& layers) {
    for (auto it = shownTexts_.rbegin(); it != shownTexts_.rend(); ++it) {  // kept from the last
      const TextState& state = *it;
      const PaintOp& op = *layers[state.layer].text;
      const ShownPixels shown{mask_.owners(), rows_.x1 + 1, rows_.y0, layers[state.layer].textsBefore};
      if (state.uncached) {
        text_.paint(picture_, op.x1, op.y1, op.size, op.colour, std::nullopt, op.text, TextPainter::Caching::Uncached,
                    state.whole ? nullptr : &shown, state.whole ? &rows_ : &state.shows);
        continue;
      }
      const TextScale scale = scaleOf_(op.size);
      for (std::size_t g = state.firstPiece; g < state.firstPiece + state.pieces; ++g) {
        const GlyphPart& part = glyphParts_[g];
        text_.paintGlyph(picture_, scale.ppem, part.code, part.penX, std::int64_t{op.y1} + scale.ascent, op.colour,
                         part.whole ? nullptr : &shown, part.firstRow, part.lastRow);
      }
    }
  }

 private:
  // A box's part inside the pass's rows of the picture.
  LoopRange inRows(const CoveredBox& box) const {
    LoopRange loop = clipToPicture(box, picture_.width, picture_.height);
    loop.y0 = std::max(loop.y0, rows_.y0), loop.y1 = std::min(loop.y1, rows_.y1);
    return loop;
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

  // A text shows wholly, in part, or not at all. At a size the cache holds (and met again) it is
  // taken glyph by glyph, each by the rows of its ink, and its opaque runs hide what lies under
  // them; otherwise it is rendered straight, clipped to the box of what shows, and hides nothing.
  void keepText(const Layer& layer, TextState& state, const LoopRange& loop) {
    const CoverMask::Cover cover = coverOfBox(loop);
    const bool whole = cover == CoverMask::Cover::None;
    if (cover == CoverMask::Cover::All) {
      state.hidden = true;
      return;
    }
    const PaintOp& op = *layer.text;
    const TextScale scale = scaleOf_(op.size);
    const std::int64_t baseline = std::int64_t{op.y1} + scale.ascent;
    // Glyphs not yet rendered at this size are first taken by their bounds from the face's
    // metrics: a text hidden glyph by glyph costs no rendering.
    if (!text_.allCached(scale.ppem, op.text)) {
      bool mayShow = false;
      text_.forEachGlyphBound(scale.ppem, op.x1, baseline, op.text, [&](const CoveredBox& box) {
        const LoopRange glyph = inRows(box);
        mayShow = mayShow || (!glyph.empty() && coverOfBox(glyph) != CoverMask::Cover::All);
      });
      if (!mayShow) {
        state.hidden = true;
        return;
      }
    }
    // Glyph by glyph where the size is cached or worth caching; otherwise rendered straight. A
    // size up to 256 px/em is cached at its first text (its glyphs cached cost less than one
    // straight rendering), a larger one (whose glyphs take tens of kilobytes each) from its
    // sixth: rendering one again costs about what the fresh memory for keeping it does.
    const bool worthCaching = scale.ppem <= 256 || text_.noteSize(scale.ppem) >= 5;
    state.uncached = scale.ppem > text_.cacheMaxPpem() || (!worthCaching && !text_.allCached(scale.ppem, op.text));
    if (!state.uncached) {
      state.firstPiece = static_cast<std::uint32_t>(glyphParts_.size());
      text_.forEachGlyph(scale.ppem, op.x1, op.text, picture_.width, [&](const Glyph& glyph, char32_t code, std::int64_t penX) {
        keepGlyph(glyph, code, penX, baseline);
      });
      state.pieces = static_cast<std::uint32_t>(glyphParts_.size() - state.firstPiece);
      state.hidden = state.pieces == 0;
      return;
    }
    state.whole = whole;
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
    state.shows = shows;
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
    const LoopRange loop = inRows({penX + glyph.left, baseline + glyph.top, penX + glyph.right, baseline + glyph.bottom});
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
    const auto forEachWord = [&](int y, auto&& visit) {
      const auto words = static_cast<std::size_t>(glyph.bitWords);
      const auto first = static_cast<std::size_t>(y - baseline - glyph.top) * words;
      std::int64_t x = penX + glyph.left;  // the picture column of the word's bit 0
      for (std::size_t w = first; w < first + words; ++w) {
        visit(x, glyph.inkBits[w], glyph.opaqueBits[w]);
        x += 64;
      }
    };
    bool whole = true, any = false;
    int firstRow = 0, lastRow = -1;
    const auto shows = [&](int y) {
      if (!any) firstRow = y;
      any = true, lastRow = y;
    };
    // Each row is asked whether its ink shows, and then its opaque runs replace what lies under
    // them, whatever that was: they hide like a fill. Rows share no pixels, so covering one row
    // changes nothing another asks; and where a row's ink (or a word of it) is covered already,
    // so are its opaque runs, which cover nothing new.
    forEachRowOutsideCover(
        loop,
        [&](int y) {
          if (glyph.bitWords > 0) {
            return forEachWord(y, [&](std::int64_t x, std::uint64_t ink, std::uint64_t opaque) {
              const CoverMask::Bits covered = mask_.bitsAt(y, x);
              whole = whole && (ink & covered) == 0;
              if ((ink & ~covered) == 0) return;
              shows(y);
              mask_.coverBits(y, x, opaque);
            });
          }
          const auto [from, to] = inkOf(y);
          if (from > to) return;
          const CoverMask::Cover cover = mask_.coverOf(y, from, to);
          whole = whole && cover == CoverMask::Cover::None;
          if (cover == CoverMask::Cover::All) return;
          shows(y);
          for (const Glyph::Run& run : glyph.row(static_cast<int>(y - baseline - glyph.top))) {
            if (run.coverage != 255) continue;
            const auto a = static_cast<int>(std::max<std::int64_t>(loop.x0, penX + run.column));
            const auto b = static_cast<int>(std::min<std::int64_t>(loop.x1, penX + run.column + run.length - 1));
            if (a <= b) mask_.cover(y, a, b);
          }
        },
        [&](int, int) { whole = false; });
    if (any) glyphParts_.push_back({code, penX, whole, firstRow, lastRow});
  }

  Picture& picture_;
  TextPainter& text_;
  CoverMask mask_;
  LoopRange rows_;  // every column of the pass's rows
  ReachTable table_;
  ScaleOfSize scaleOf_{text_};
  std::vector<TextState> shownTexts_;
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
// From this much overdraw on, the lower half of the picture is passed over by a second thread,
// with a face and a glyph cache of its own: worth their start (a millisecond or so) only for a
// drawing that takes many.
constexpr double overdrawWorthTwoThreads = 16.0;

// The pass over rows top … bottom, then its texts.
void paintRows(const Layers& layers, Picture& picture, TextPainter& text, bool texts, int top, int bottom) {
  VisibilityPass pass(picture, text, texts, top, bottom);
  pass.run(layers);
  pass.paintTexts(layers);
}

}  // namespace

void paintVisible(const PaintOps& ops, Picture& picture, TextPainter& text) {
  const double overdraw = overdrawOf(ops, picture);
  const auto texts = std::count_if(ops.begin(), ops.end(), [](const PaintOp& op) { return op.kind == PaintOp::Kind::Text; });
  // Owner numbers count texts in 16 bits; a drawing holds at most one text a circle.
  if (overdraw < overdrawWorthAPass || texts >= std::numeric_limits<std::uint16_t>::max()) {
    RasterCanvas canvas(picture, text);
    return replay(ops, canvas);
  }
  const Layers layers = layersOf(ops, text);
  const bool anyText = std::any_of(layers.begin(), layers.end(), [](const Layer& l) { return l.kind == Layer::Kind::Text; });
  const int middle = picture.height / 2 / CoverMask::bandRows * CoverMask::bandRows;
  if (overdraw < overdrawWorthTwoThreads || middle == 0) return paintRows(layers, picture, text, anyText, 0, picture.height - 1);

  // Each pixel depends only on the layers over it, so the two halves are painted apart: the
  // picture is exactly what one pass over it all paints.
  std::exception_ptr lowerFailed;
  {
    TextPainter& lowerText = text.partner();  // made here, used there alone
    std::jthread lower([&] {
      try {
        paintRows(layers, picture, lowerText, anyText, middle, picture.height - 1);
      } catch (...) {
        lowerFailed = std::current_exception();
      }
    });
    paintRows(layers, picture, text, anyText, 0, middle - 1);
  }
  if (lowerFailed) std::rethrow_exception(lowerFailed);
}

}  // namespace goldspiral

namespace goldspiral {

struct BandPainter::Held {
  Layers layers;
  bool anyText = false;
};

BandPainter::BandPainter(const PaintOps& ops, TextPainter& text)
    : held_(std::make_unique<Held>()), text_(text) {
  static_assert(bandRows == CoverMask::bandRows);
  held_->layers = layersOf(ops, text);
  held_->anyText = std::any_of(held_->layers.begin(), held_->layers.end(),
                               [](const Layer& l) { return l.kind == Layer::Kind::Text; });
}

BandPainter::~BandPainter() = default;

void BandPainter::paint(Picture& band) {
  paintRows(held_->layers, band, text_, held_->anyText, band.top, band.top + band.rows - 1);
}

}  // namespace goldspiral
