// Writing one line of text into a picture with FreeType: antialiased, clipped, glyphs cached.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <string_view>

#include "canvas/box.h"
#include "canvas/colour.h"
#include "canvas/font_face.h"
#include "canvas/glyph_cache.h"
#include "canvas/picture.h"
#include "canvas/shown_pixels.h"
#include "canvas/utf8.h"

namespace goldspiral {

// Text larger than FreeType renders (above maxPixelsPerEm) is not written at all. Text larger
// than the cache holds is rasterised straight into the picture, clipped to it, each outline
// loaded once, so memory and time follow the part of the text that is visible.
class TextPainter {
 public:
  // The picture's face, found and loaded when text first needs it.
  TextPainter() = default;
  explicit TextPainter(FontFace& face, int cacheMaxPpem = GlyphCache::defaultMaxPpem,
                       std::size_t cacheMaxBytes = GlyphCache::defaultMaxBytes);

  // Writes text with the top-left of its character cell at (x, y); with a background, the cell
  // is filled with it first. Uncached, the glyphs are rendered straight into the picture even at
  // a size the cache would hold, only the shown pixels (where given) written, and only the rows
  // and columns of the clip box (where given) rasterised.
  // FromSecondUse renders a size met for the first time straight, and caches it from then on.
  enum class Caching { Cached, Uncached, FromSecondUse };
  void paint(Picture& picture, std::int32_t x, std::int32_t y, std::int32_t points, Colour colour,
             std::optional<Colour> background, std::string_view text, Caching caching = Caching::Cached,
             const ShownPixels* shown = nullptr, const LoopRange* clip = nullptr);
  // Notes that text of this size is to be written; how many times it was noted before: a size
  // that comes only a few times may not be worth rendering into the cache.
  int noteSize(std::int64_t ppem) { return sizesNoted_[ppem]++; }
  // The width of the text's cells at a size in pixels per em.
  std::int64_t measure(std::int64_t ppem, std::string_view text);
  // A box holding every pixel that paint() may write for the text's glyphs, found without
  // rendering: exact where the glyphs are cached, from the face's bounds otherwise. Empty where
  // nothing would be written.
  CoveredBox inkBounds(std::int32_t x, std::int32_t y, std::int32_t points, std::string_view text);
  FontFace& face();
  // A second painter for a second thread: a face of its own from the same font file, a cache of
  // the same size, kept from drawing to drawing. The face is opened when text first needs it.
  TextPainter& partner();

  // Glyph by glyph, for text at a size the cache holds (ppem up to cacheMaxPpem()): calls
  // visit(glyph, code, penX) for each glyph that lies left of the picture's right edge, its pen
  // on the baseline at penX; the glyph stays valid during the call only.
  int cacheMaxPpem() const { return cache_.maxPpem(); }
  std::size_t cacheMaxBytes() const { return cache_.maxBytes(); }
  template <class Visit>
  void forEachGlyph(std::int64_t ppem, std::int64_t x, std::string_view text, int pictureWidth, Visit&& visit);
  // Boxes that each hold every pixel one glyph of the text may write, found from the face's
  // metrics in font units, without loading the glyphs at this size.
  void forEachGlyphBound(std::int64_t ppem, std::int64_t x, std::int64_t baseline, std::string_view text,
                         const std::function<void(const CoveredBox&)>& visit);
  // Every glyph of the text is cached at this size already.
  bool allCached(std::int64_t ppem, std::string_view text) const;
  // Paints one glyph of a cached size with its pen at (penX, baseline), in picture rows
  // firstRow … lastRow only: where given, only its shown pixels.
  void paintGlyph(Picture& picture, std::int64_t ppem, char32_t code, std::int64_t penX, std::int64_t baseline,
                  Colour colour, const ShownPixels* shown, int firstRow, int lastRow);

 private:
  void paintCached(Picture& picture, std::int64_t ppem, std::int64_t x, std::int64_t baseline, std::uint32_t pixel,
                   std::string_view text);
  void paintUncached(Picture& picture, std::int64_t ppem, std::int64_t x, std::int64_t baseline,
                     std::uint32_t pixel, const ShownPixels* shown, const LoopRange* clip, std::string_view text,
                     const std::optional<CoveredBox>& cell, std::uint32_t cellPixel);

  struct UnitMetrics {
    FT_Pos xMin = 0, yMin = 0, xMax = 0, yMax = 0, advance = 0;
    bool loaded = false;
  };
  const UnitMetrics& unitMetrics(char32_t code);

  struct Partner {};
  TextPainter(TextPainter& lead, Partner);

  FontFace* face_ = nullptr;
  std::unique_ptr<FontFace> ownFace_;  // a partner's face
  std::unique_ptr<TextPainter> partner_;
  TextPainter* lead_ = nullptr;  // for a partner: the painter whose face's file it opens
  GlyphCache cache_;
  std::unordered_map<char32_t, UnitMetrics> unitMetrics_;
  std::unordered_map<std::int64_t, int> sizesNoted_;
};

template <class Visit>
void TextPainter::forEachGlyph(std::int64_t ppem, std::int64_t x, std::string_view text, int pictureWidth,
                               Visit&& visit) {
  std::int64_t penX = x;
  forEachCodePoint(text, [&](char32_t code) {
    if (penX >= pictureWidth) return;  // pens only move right
    const Glyph* glyph = cache_.find(face(), static_cast<int>(ppem), code);
    if (glyph == nullptr) return;
    visit(*glyph, code, penX);
    penX += glyph->advance;
  });
}

}  // namespace goldspiral
