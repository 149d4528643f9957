// Where a line of text's glyphs go: the face, its glyphs cached by size, widths and ink bounds.
// The raster and the vector canvases lay text out alike through it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "base/utf8.h"
#include "fonts/font_face.h"
#include "fonts/glyph_cache.h"
#include "geometry/box.h"

namespace goldspiral {

class TextLayout {
 public:
  // The picture's face, found and loaded when text first needs it: the shared one for the first
  // layout that asks, a face of its own opened from the same file for every later one.
  TextLayout() = default;
  explicit TextLayout(FontFace& face, int cacheMaxPpem = GlyphCache::defaultMaxPpem,
                      std::size_t cacheMaxBytes = GlyphCache::defaultMaxBytes);
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  FontFace& face();
  // The width of the text's cells at a size in pixels per em.
  std::int64_t measure(std::int64_t ppem, std::string_view text);
  // A box holding every pixel that painting may write for the text's glyphs, found without
  // rendering: exact where the glyphs are cached, from the face's bounds otherwise. Empty where
  // nothing would be written.
  CoveredBox inkBounds(std::int32_t x, std::int32_t y, std::int32_t points, std::string_view text);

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
  // The glyph of a character at a cached size, rendered on first use; valid until the next
  // glyph is asked for.
  const Glyph* glyph(std::int64_t ppem, char32_t code) { return cache_.find(face(), static_cast<int>(ppem), code); }

 protected:
  // For a second thread: a face of its own, opened from the file of lead's face when text
  // first needs it, and a cache of the same size.
  struct Partner {};
  TextLayout(TextLayout& lead, Partner);

 private:
  struct UnitMetrics {
    std::int64_t xMin = 0, yMin = 0, xMax = 0, yMax = 0, advance = 0;
    bool loaded = false;
  };
  const UnitMetrics& unitMetrics(char32_t code);

  FontFace* face_ = nullptr;
  std::unique_ptr<FontFace> ownFace_;  // a partner's face
  TextLayout* lead_ = nullptr;         // for a partner: the layout whose face's file it opens
  GlyphCache cache_;
  std::unordered_map<char32_t, UnitMetrics> unitMetrics_;
};

template <class Visit>
void TextLayout::forEachGlyph(std::int64_t ppem, std::int64_t x, std::string_view text, int pictureWidth,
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
