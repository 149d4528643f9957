// Rendering glyphs once per size and character, as runs.
#include "canvas/glyph_cache.h"

#include FT_OUTLINE_H

#include <algorithm>

#include "canvas/freetype_units.h"

namespace goldspiral {
namespace {

struct Collecting {
  Glyph* glyph;
  std::vector<Glyph::Run>* runs;  // kept from glyph to glyph, so rendering allocates once a glyph
};

// FreeType's scanline y grows upwards from the baseline: it is the row -y - 1 below it.
void collectRuns(int y, int count, const FT_Span* spans, void* user) {
  auto* collecting = static_cast<Collecting*>(user);
  Glyph* glyph = collecting->glyph;
  const int row = -y - 1;
  for (int i = 0; i < count; ++i) {
    const int column = spans[i].x, length = spans[i].len;
    collecting->runs->push_back({row, column, length, spans[i].coverage});
    glyph->left = std::min(glyph->left, column);
    glyph->right = std::max(glyph->right, column + length - 1);
    glyph->top = std::min(glyph->top, row);
    glyph->bottom = std::max(glyph->bottom, row);
  }
}

bool byRowThenColumn(const Glyph::Run& a, const Glyph::Run& b) {
  return a.row != b.row ? a.row < b.row : a.column < b.column;
}

}  // namespace

bool loadGlyphOutline(FontFace& face, std::int64_t ppem, char32_t code) {
  if (!face.loaded() || ppem <= 0 || ppem > maxPixelsPerEm) return false;
  FT_Face ft = face.face();
  if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(ppem)) != 0) return false;
  if (FT_Load_Glyph(ft, FT_Get_Char_Index(ft, code), FT_LOAD_NO_BITMAP) != 0) return false;
  return ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
}

GlyphCache::GlyphCache(int maxPpem, std::size_t maxBytes) : maxPpem_(maxPpem), maxBytes_(maxBytes) {}

const Glyph* GlyphCache::cached(int ppem, char32_t code) const {
  const auto hit = glyphs_.find(keyOf(ppem, code));
  return hit != glyphs_.end() ? &hit->second : nullptr;
}

const Glyph* GlyphCache::find(FontFace& face, int ppem, char32_t code) {
  if (ppem <= 0 || ppem > maxPpem_) return nullptr;
  if (const Glyph* hit = cached(ppem, code)) return hit;
  if (!loadGlyphOutline(face, ppem, code)) return nullptr;

  // The same rasteriser FT_Render_Glyph uses, with the outline at the pen: the runs are the
  // glyph's bitmap, pixel for pixel, without a bitmap.
  Glyph glyph;
  glyph.left = glyph.top = 1 << 30;
  glyph.right = glyph.bottom = -(1 << 30);
  FT_GlyphSlot slot = face.face()->glyph;
  glyph.advance = roundedPixels(slot->advance.x);
  FT_Raster_Params params{};
  params.source = &slot->outline;
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT;
  params.gray_spans = collectRuns;
  scratch_.clear();
  Collecting collecting{&glyph, &scratch_};
  params.user = &collecting;
  if (FT_Outline_Render(face.library(), &slot->outline, &params) != 0) return nullptr;
  if (scratch_.empty()) glyph.left = 0, glyph.top = 0, glyph.right = -1, glyph.bottom = -1;
  // The rasteriser gives each row's runs left to right, and the rows from the bottom up: the
  // rows are taken back to front, each as it came. Any other order is sorted.
  const auto rowsDescend = [](const Glyph::Run& a, const Glyph::Run& b) { return a.row > b.row; };
  glyph.runs.reserve(scratch_.size());
  if (std::is_sorted(scratch_.begin(), scratch_.end(), rowsDescend)) {
    for (auto end = scratch_.end(); end != scratch_.begin();) {
      auto start = end - 1;
      while (start != scratch_.begin() && (start - 1)->row == start->row) --start;
      glyph.runs.insert(glyph.runs.end(), start, end);
      end = start;
    }
  } else {
    glyph.runs.assign(scratch_.begin(), scratch_.end());
  }
  if (!std::is_sorted(glyph.runs.begin(), glyph.runs.end(), byRowThenColumn))
    std::sort(glyph.runs.begin(), glyph.runs.end(), byRowThenColumn);
  glyph.rowStart.assign(static_cast<std::size_t>(glyph.bottom - glyph.top + 2), 0);
  for (const Glyph::Run& run : glyph.runs) ++glyph.rowStart[static_cast<std::size_t>(run.row - glyph.top) + 1];
  for (std::size_t r = 1; r < glyph.rowStart.size(); ++r) glyph.rowStart[r] += glyph.rowStart[r - 1];

  const std::size_t size =
      sizeof(Glyph) + glyph.runs.size() * sizeof(Glyph::Run) + glyph.rowStart.size() * sizeof(std::uint32_t);
  if (bytes_ + size > maxBytes_) {
    glyphs_.clear();
    bytes_ = 0;
  }
  bytes_ += size;
  return &glyphs_.emplace(keyOf(ppem, code), std::move(glyph)).first->second;
}

}  // namespace goldspiral
