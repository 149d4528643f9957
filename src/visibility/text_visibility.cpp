// Finding what each text shows, before the texts are blended.
#include "visibility/text_visibility.h"

#include <algorithm>

namespace goldspiral {

ShownText TextVisibility::keep(const Layer& layer, std::size_t index, const LoopRange& loop) {
  ShownText shown{index};
  const CoverMask::Cover cover = rows_.coverOfBox(loop);
  // Every pixel of the box is already under a later opaque layer, so the text stays Hidden with no
  // glyph parts.
  if (cover == CoverMask::Cover::All) return shown;
  const PaintOp& op = *layer.text;
  const TextScale& scale = scaleOf_(op.size);
  const std::int64_t baseline = std::int64_t{op.y1} + scale.ascent;
  const bool allCached = text_.allCached(scale.ppem, op.text);
  // Only a text with glyphs not yet rendered at this size is tested by its bounds first, so a text
  // hidden by later layers renders nothing.
  if (!allCached && !mayShowByBounds(op, scale, baseline)) return shown;

  if (text_.cachingPolicy().fromCache(scale.ppem, text_.cacheMaxPpem(), allCached)) {
    // This text's parts follow those of earlier texts in the shared glyphParts_: with 5 parts kept
    // before and 3 pushed here, firstPart is 5 and parts is 3.
    shown.firstPart = static_cast<std::uint32_t>(glyphParts_.size());
    text_.forEachGlyph(scale.ppem, op.x1, op.text, rows_.picture.width,
                       [&](const Glyph& glyph, char32_t code, std::int64_t penX) { keepGlyph(glyph, code, penX, baseline); });
    shown.parts = static_cast<std::uint32_t>(glyphParts_.size() - shown.firstPart);
    // Every glyph was fully covered, so none was kept.
    shown.how = shown.parts == 0 ? TextShows::Hidden : TextShows::ByGlyph;
    return shown;
  }
  // Rendered straight and covering nothing in the mask, the text shows all of itself when no pixel
  // of its box is covered.
  if (cover == CoverMask::Cover::None) {
    shown.how = TextShows::Whole;
    return shown;
  }
  shown.how = TextShows::InPart;
  shown.shows = shownBox(loop);
  return shown;
}

bool TextVisibility::mayShowByBounds(const PaintOp& op, const TextScale& scale, std::int64_t baseline) const {
  bool mayShow = false;
  text_.forEachGlyphBound(scale.ppem, op.x1, baseline, op.text, [&](const CoveredBox& box) {
    const LoopRange glyph = rows_.inRows(box);
    // A glyph outside the pass's rows counts for nothing; once one glyph may show, the answer
    // stays true.
    mayShow = mayShow || (!glyph.empty() && !rows_.boxCovered(glyph));
  });
  return mayShow;
}

LoopRange TextVisibility::shownBox(const LoopRange& loop) const {
  LoopRange shows = LoopRange::nothing();
  const CoverMask& mask = rows_.mask;
  rows_.forEachRowOutsideCover(
      loop,
      [&](int y) {
        if (mask.covered(y, loop.left, loop.right)) return;
        mask.forEachUncovered(y, loop.left, loop.right, [&](int a, int b) {
          // The box grows to hold each uncovered run: run 3 … 5 on row 10 and run 7 … 9 on row 12
          // give columns 3 … 9 across rows 10 … 12.
          shows = shows.united({a, y, b, y});
        });
      },
      [](int, int) {});
  return shows;
}

void TextVisibility::keepGlyph(const Glyph& glyph, char32_t code, std::int64_t penX, std::int64_t baseline) {
  const LoopRange loop = rows_.inRows(glyph.inkAt(penX, baseline));
  if (loop.empty()) return;
  CoverMask& mask = rows_.mask;
  bool whole = true, any = false;
  int firstRow = 0, lastRow = -1;
  // Each row is asked whether its ink shows, and then its opaque runs replace what lies under
  // them, whatever that was: they hide like a fill. Rows share no pixels, so covering one row
  // changes nothing another asks; and where a row's ink is covered already, so are its opaque
  // runs, which cover nothing new.
  rows_.forEachRowOutsideCover(
      loop,
      [&](int y) {
        const auto runs = glyph.row(static_cast<int>(y - baseline - glyph.ink.top));
        if (runs.empty()) return;
        // The ink's span runs from the first run's start to the last run's end, worked out in 64
        // bits and clamped to the loop.
        const auto from = static_cast<int>(std::max<std::int64_t>(loop.left, penX + runs.front().column));
        const auto to = static_cast<int>(std::min<std::int64_t>(loop.right, penX + runs.back().column + runs.back().length - 1));
        if (from > to) return;
        const CoverMask::Cover cover = mask.coverOf(y, from, to);
        // A glyph stays whole only while each of its spans is wholly uncovered.
        whole = whole && cover == CoverMask::Cover::None;
        // A fully covered span shows no ink, so it is left out of firstRow … lastRow.
        if (cover == CoverMask::Cover::All) return;
        if (!any) firstRow = y;
        any = true, lastRow = y;
        for (const Glyph::Run& run : runs) {
          // Only pixels of full coverage hide what lies beneath; the pixels of a run's edge are
          // blended over it instead.
          if (run.coverage != 255) continue;
          const auto a = static_cast<int>(std::max<std::int64_t>(loop.left, penX + run.column));
          const auto b = static_cast<int>(std::min<std::int64_t>(loop.right, penX + run.column + run.length - 1));
          if (a <= b) mask.cover(y, a, b);
        }
      },
      [&](int, int) { whole = false; });
  if (any) glyphParts_.push_back({code, penX, whole, firstRow, lastRow});
}

}  // namespace goldspiral
