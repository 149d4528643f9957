// What a text shows of itself under the opaque layers after it, found before anything is
// blended: by its glyphs' ink rows where its size is cached, by its box where it is rendered
// straight.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/box.h"
#include "raster/text_painter.h"
#include "visibility/layers.h"
#include "visibility/pass_rows.h"

namespace goldspiral {

// How a text is blended after the pass, if at all.
enum class TextShows {
  Hidden,   // nothing of it shows
  ByGlyph,  // from the cache: each glyph that shows, by the rows of its ink that do
  Whole,    // rendered straight, all of it showing
  InPart,   // rendered straight, across the box of what shows, only its shown pixels
};

struct ShownText {
  std::size_t layer = 0;
  TextShows how = TextShows::Hidden;
  std::uint32_t firstPart = 0, parts = 0;  // ByGlyph: its glyphs that show, in the pass's glyph parts
  LoopRange shows = LoopRange::nothing();  // InPart: the box of what shows
};

// A glyph of a text that shows, at a size the cache holds.
struct GlyphPart {
  char32_t code;
  std::int64_t penX;
  bool whole;             // all of it shows
  int firstRow, lastRow;  // the picture rows where any of it shows (all its ink rows, if whole)
};

class TextVisibility {
 public:
  TextVisibility(PassRows& rows, TextPainter& text, ScaleOfSize& scaleOf) : rows_(rows), text_(text), scaleOf_(scaleOf) {}

  // What the text of layer number `index` shows inside loop (its ink bounds' part in the pass's
  // rows). Taken glyph by glyph, its opaque runs hide what lies under them like a fill; rendered
  // straight, it hides nothing.
  ShownText keep(const Layer& layer, std::size_t index, const LoopRange& loop);
  const std::vector<GlyphPart>& glyphParts() const { return glyphParts_; }

 private:
  // Glyphs not yet rendered at this size, taken by their bounds from the face's metrics: false
  // where every glyph is hidden, so a text hidden glyph by glyph costs no rendering.
  bool mayShowByBounds(const PaintOp& op, const TextScale& scale, std::int64_t baseline) const;
  // The box of the pixels of loop that no opaque layer covers; empty where there are none.
  LoopRange shownBox(const LoopRange& loop) const;
  // Each row of the glyph from its first run to its last, inside the pass's rows.
  void keepGlyph(const Glyph& glyph, char32_t code, std::int64_t penX, std::int64_t baseline);

  PassRows& rows_;
  TextPainter& text_;
  ScaleOfSize& scaleOf_;
  std::vector<GlyphPart> glyphParts_;
};

}  // namespace goldspiral
