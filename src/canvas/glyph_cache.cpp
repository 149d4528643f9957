// Rendering glyphs once per size and character.
#include "canvas/glyph_cache.h"


namespace goldspiral {

bool loadGlyphOutline(FontFace& face, std::int64_t ppem, char32_t code) {
  if (!face.loaded() || ppem <= 0 || ppem > 0xFFFF) return false;
  FT_Face ft = face.face();
  if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(ppem)) != 0) return false;
  if (FT_Load_Glyph(ft, FT_Get_Char_Index(ft, code), FT_LOAD_NO_BITMAP) != 0) return false;
  return ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
}

GlyphCache::GlyphCache(FontFace& face, int maxPpem, std::size_t maxBytes)
    : face_(face), maxPpem_(maxPpem), maxBytes_(maxBytes) {}

const Glyph* GlyphCache::find(int ppem, char32_t code) {
  if (ppem <= 0 || ppem > maxPpem_) return nullptr;
  const std::uint64_t key = (static_cast<std::uint64_t>(ppem) << 32) | code;
  if (auto hit = glyphs_.find(key); hit != glyphs_.end()) return &hit->second;
  if (!loadGlyphOutline(face_, ppem, code)) return nullptr;

  FT_GlyphSlot slot = face_.face()->glyph;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return nullptr;
  const FT_Bitmap& bitmap = slot->bitmap;
  Glyph glyph;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.rows = static_cast<int>(bitmap.rows);
  glyph.advance = (slot->advance.x + 32) >> 6;
  for (int r = 0; r < glyph.rows; ++r) {
    const std::uint8_t* row = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
    for (int c = 0; c < glyph.width;) {
      if (row[c] == 0) {
        ++c;
        continue;
      }
      const bool opaque = row[c] == 255;
      int end = c + 1;
      while (end < glyph.width && row[end] != 0 && (row[end] == 255) == opaque) ++end;
      if (opaque) {
        glyph.opaque.push_back({r, c, end - c});
      } else {
        glyph.partial.push_back({r, c, end - c, glyph.coverage.size()});
        glyph.coverage.insert(glyph.coverage.end(), row + c, row + end);
      }
      c = end;
    }
  }

  const std::size_t size = glyph.coverage.size() + (glyph.opaque.size() + glyph.partial.size()) * sizeof(Glyph::Run);
  if (bytes_ + size > maxBytes_) {
    glyphs_.clear();
    bytes_ = 0;
  }
  bytes_ += size;
  return &glyphs_.emplace(key, std::move(glyph)).first->second;
}

}  // namespace goldspiral
