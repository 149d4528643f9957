// Writing one line of text into a picture with FreeType: antialiased, clipped, glyphs cached.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "canvas/colour.h"
#include "fonts/text_layout.h"
#include "fonts/text_scale.h"
#include "geometry/box.h"
#include "raster/picture.h"
#include "raster/row_share.h"
#include "raster/shown_pixels.h"
#include "raster/smooth_text.h"
#include "raster/text_caching.h"

namespace goldspiral {

// Text larger than FreeType renders (above maxPixelsPerEm) is not written at all. Text larger
// than the cache holds is rasterised straight into the picture, clipped to it, each outline
// loaded once, so memory and time follow the part of the text that is visible.
class TextPainter : public TextLayout {
 public:
  // The picture's face, found and loaded when text first needs it.
  TextPainter() = default;
  explicit TextPainter(FontFace& face, int cacheMaxPpem = GlyphCache::defaultMaxPpem,
                       std::size_t cacheMaxBytes = GlyphCache::defaultMaxBytes);

  // Writes text with the top-left of its character cell at (x, y); with a background, the cell
  // is filled with it first. Uncached, the glyphs are rendered straight into the picture even at
  // a size the cache would hold, only the shown pixels (where given) written, and only the rows
  // and columns of the clip box (where given) rasterised.
  enum class Caching { Cached, Uncached };
  void paint(Picture& picture, std::int32_t x, std::int32_t y, std::int32_t points, Colour colour,
             std::optional<Colour> background, std::string_view text, Caching caching = Caching::Cached,
             const ShownPixels* shown = nullptr, const LoopRange* clip = nullptr);
  // The same with smooth edges: each glyph at the exact size and place (see smooth_text.h), blended
  // source over (a pixel left transparent takes the glyph's coverage as its alpha). The cell is
  // filled at the rounded place and size.
  void paintSmooth(Picture& picture, std::int32_t x, std::int32_t y, std::int32_t points, ExactPlace exact,
                   Colour colour, std::optional<Colour> background, std::string_view text, RowShare share = {});
  // The glyphs at exact sizes and places, kept from drawing to drawing.
  SmoothGlyphs& smoothGlyphs() { return smooth_; }
  // Which texts the visibility pass takes from the cache; kept from drawing to drawing.
  TextCachingPolicy& cachingPolicy() { return cachingPolicy_; }
  // A second painter for a second thread (k = 0, or another for each further thread, k = 1, 2 …):
  // a face of its own from the same font file, a cache of the same size, kept from drawing to
  // drawing. The face is opened when text first needs it.
  TextPainter& partner(std::size_t k = 0);

  // Paints one glyph of a cached size with its pen at (penX, baseline), in picture rows
  // firstRow … lastRow only: where given, only its shown pixels.
  void paintGlyph(Picture& picture, std::int64_t ppem, char32_t code, std::int64_t penX, std::int64_t baseline,
                  Colour colour, const ShownPixels* shown, int firstRow, int lastRow);

 private:
  // A text's cell, to be filled once the glyphs' advances are known.
  struct CellFill {
    std::int64_t x, y;
    TextScale scale;
    std::uint32_t pixel;
  };
  void paintCached(Picture& picture, std::int64_t ppem, std::int64_t x, std::int64_t baseline, std::uint32_t pixel,
                   std::string_view text);
  void paintUncached(Picture& picture, std::int64_t ppem, std::int64_t x, std::int64_t baseline,
                     std::uint32_t pixel, const ShownPixels* shown, const LoopRange* clip, std::string_view text,
                     const std::optional<CellFill>& cell);

  TextPainter(TextPainter& lead, Partner);

  std::vector<std::unique_ptr<TextPainter>> partners_;
  TextCachingPolicy cachingPolicy_;
  SmoothGlyphs smooth_{cacheMaxPpem()};
  std::vector<PlacedGlyph> placed_;
};

}  // namespace goldspiral
