// Blending the texts that show over the painted fills.
#include "visibility/text_compositing.h"

namespace goldspiral {

void compositeTexts(const std::vector<ShownText>& shownFromLast, const std::vector<GlyphPart>& glyphParts,
                    const Layers& layers, PassRows& rows, TextPainter& text, ScaleOfSize& scaleOf) {
  // The pass gathered these from the last layer down, so walking them in reverse blends them in
  // the drawing's order, and each later text lands over the earlier ones.
  for (auto it = shownFromLast.rbegin(); it != shownFromLast.rend(); ++it) {
    const ShownText& shown = *it;
    const Layer& layer = layers[shown.layer];
    const PaintOp& op = *layer.text;
    // Only InPart texts and glyphs that are not whole read these pixels; they pair the mask's
    // owner numbers with this layer's rank.
    const ShownPixels pixels{rows.mask.owners(), rows.rows.right + 1, rows.rows.top, layer.rank()};
    switch (shown.how) {
      case TextShows::Hidden: break;
      case TextShows::Whole:
        // Nothing covers any of it, so it takes no pixel filter and is only clipped to the pass's
        // rows.
        text.paint(rows.picture, op.x1, op.y1, op.size, op.colour, std::nullopt, op.text, TextPainter::Caching::Uncached,
                   nullptr, &rows.rows);
        break;
      case TextShows::InPart:
        text.paint(rows.picture, op.x1, op.y1, op.size, op.colour, std::nullopt, op.text, TextPainter::Caching::Uncached,
                   &pixels, &shown.shows);
        break;
      case TextShows::ByGlyph: {
        const TextScale& scale = scaleOf(op.size);
        // Worked out as in TextVisibility::keep, so each glyph is blended on the rows that were
        // tested for it.
        const std::int64_t baseline = std::int64_t{op.y1} + scale.ascent;
        for (std::size_t g = shown.firstPart; g < shown.firstPart + shown.parts; ++g) {
          const GlyphPart& part = glyphParts[g];
          text.paintGlyph(rows.picture, scale.ppem, part.code, part.penX, baseline, op.colour,
                          part.whole ? nullptr : &pixels, part.firstRow, part.lastRow);
        }
        break;
      }
    }
  }
}

}  // namespace goldspiral
