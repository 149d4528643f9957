// Writing one line of text into a picture with FreeType: antialiased, clipped, glyphs cached.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "canvas/colour.h"
#include "canvas/font_face.h"
#include "canvas/glyph_cache.h"
#include "canvas/picture.h"

namespace goldspiral {

// Text larger than FreeType renders (above 65535 pixels per em) is not written at all.
// Text larger than the cache holds is rasterised straight into the picture, clipped to it,
// so memory and time follow the part of the text that is visible.
class TextPainter {
 public:
  explicit TextPainter(FontFace& face = FontFace::picture(), int cacheMaxPpem = 256,
                       std::size_t cacheMaxBytes = 32u << 20);

  // Writes text with the top-left of its character cell at (x, y); with a background,
  // the cell is filled with it first.
  void paint(Picture& picture, std::int32_t x, std::int32_t y, std::int32_t points, Colour colour,
             std::optional<Colour> background, std::string_view text);
  // The width of the text's cells at a size in pixels per em.
  std::int64_t measure(std::int64_t ppem, std::string_view text);
  const FontFace& face() const { return face_; }

 private:
  std::int64_t advanceOf(std::int64_t ppem, char32_t code);
  // Paints one glyph with its pen on the baseline; returns the pixels to the next pen.
  std::int64_t paintGlyph(Picture& picture, std::int64_t ppem, char32_t code, std::int64_t penX,
                          std::int64_t baseline, std::uint32_t pixel);
  void blitGlyph(Picture& picture, const Glyph& glyph, std::int64_t penX, std::int64_t baseline, std::uint32_t pixel);
  // Too large to cache: the outline loaded in the face's slot, rasterised straight into the
  // picture and clipped to it.
  void renderOutline(Picture& picture, std::int64_t penX, std::int64_t baseline, std::uint32_t pixel);

  FontFace& face_;
  GlyphCache cache_;
};

}  // namespace goldspiral
