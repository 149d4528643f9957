// Laying text out: widths and ink bounds from the face and the glyph cache.
#include "fonts/text_layout.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <atomic>

#include "fonts/freetype_units.h"
#include "fonts/text_scale.h"

namespace goldspiral {

TextLayout::TextLayout(FontFace& face, int cacheMaxPpem, std::size_t cacheMaxBytes)
    : face_(&face), cache_(cacheMaxPpem, cacheMaxBytes) {}

TextLayout::TextLayout(TextLayout& lead, Partner) : lead_(&lead), cache_(lead.cache_.maxPpem(), lead.cache_.maxBytes()) {}

FontFace& TextLayout::face() {
  if (face_ != nullptr) return *face_;
  // A face is used by one thread at a time. The picture's face serves the first layout that asks
  // for it; every later one, which may be writing on another thread meanwhile (a preview, an
  // export, the frames of an animation), opens a face of its own from the same file.
  static std::atomic_flag pictureFaceTaken;
  if (lead_ == nullptr && !pictureFaceTaken.test_and_set()) return *(face_ = &FontFace::picture());
  ownFace_ = std::make_unique<FontFace>(lead_ != nullptr ? lead_->face().file() : FontFace::picture().file());
  return *(face_ = ownFace_.get());
}

std::int64_t TextLayout::measure(std::int64_t ppem, std::string_view text) {
  std::int64_t width = 0;
  forEachCodePoint(text, [&](char32_t code) {
    if (ppem <= cache_.maxPpem()) {
      if (const Glyph* glyph = cache_.find(face(), static_cast<int>(ppem), code)) width += glyph->advance;
    } else if (loadGlyphOutline(face(), ppem, code)) {
      width += roundedPixels(face().face()->glyph->advance.x);
    }
  });
  return width;
}

CoveredBox TextLayout::inkBounds(std::int32_t x, std::int32_t y, std::int32_t points, std::string_view text) {
  constexpr CoveredBox nothing = CoveredBox::nothing();
  if (!face().loaded()) return nothing;
  const TextScale scale = textScale(points, face());
  if (scale.ppem <= 0 || scale.ppem > maxPixelsPerEm) return nothing;
  const std::int64_t baseline = std::int64_t{y} + scale.ascent;

  // Exact when every glyph is cached already.
  CoveredBox ink = nothing;
  std::int64_t penX = x, count = 0;
  bool exact = scale.ppem <= cache_.maxPpem();
  forEachCodePoint(text, [&](char32_t code) {
    ++count;
    if (!exact) return;
    const Glyph* glyph = cache_.cached(static_cast<int>(scale.ppem), code);
    if (glyph == nullptr) {
      exact = false;
      return;
    }
    ink = ink.united(glyph->inkAt(penX, baseline));
    penX += glyph->advance;
  });
  if (exact || count == 0) return ink;
  // Otherwise by every glyph's bound, the cached ones' too.
  ink = nothing;
  forEachGlyphBound(scale.ppem, x, baseline, text, [&](const CoveredBox& box) { ink = ink.united(box); });
  return ink;
}

const TextLayout::UnitMetrics& TextLayout::unitMetrics(char32_t code) {
  if (const auto known = unitMetrics_.find(code); known != unitMetrics_.end()) return known->second;
  UnitMetrics metrics;
  FT_Face ft = face().face();
  if (FT_Load_Glyph(ft, FT_Get_Char_Index(ft, code), FT_LOAD_NO_SCALE) == 0) {
    const FT_Glyph_Metrics& m = ft->glyph->metrics;
    metrics = {m.horiBearingX, m.horiBearingY - m.height, m.horiBearingX + m.width, m.horiBearingY, ft->glyph->advance.x, true};
  }
  return unitMetrics_.emplace(code, metrics).first->second;
}

void TextLayout::forEachGlyphBound(std::int64_t ppem, std::int64_t x, std::int64_t baseline, std::string_view text,
                                    const std::function<void(const CoveredBox&)>& visit) {
  if (!face().loaded()) return;
  // The glyph's box in font units, scaled: rounding outwards, with room for what hinting moves
  // (a pixel or two, a little more at large sizes), and pens that may run a pixel a glyph
  // ahead or behind the scaled advances.
  const std::int64_t units = face().unitsPerEm(), margin = 2 + ppem / 32, drift = 1 + ppem / 64;
  const auto down = [&](std::int64_t v) { return v >= 0 ? v * ppem / units : -((-v * ppem + units - 1) / units); };
  const auto up = [&](std::int64_t v) { return -down(-v); };
  std::int64_t lowPen = x, highPen = x;
  forEachCodePoint(text, [&](char32_t code) {
    const UnitMetrics& m = unitMetrics(code);
    if (!m.loaded) return;
    visit({lowPen + down(m.xMin) - margin, baseline - up(m.yMax) - margin, highPen + up(m.xMax) + margin,
           baseline - down(m.yMin) + margin});
    lowPen += down(m.advance) - drift;
    highPen += up(m.advance) + drift;
  });
}

bool TextLayout::allCached(std::int64_t ppem, std::string_view text) const {
  bool all = ppem <= cache_.maxPpem();
  forEachCodePoint(text, [&](char32_t code) { all = all && cache_.cached(static_cast<int>(ppem), code) != nullptr; });
  return all;
}

}  // namespace goldspiral
