// Rendering glyphs once per size and character, as runs.
#include "fonts/glyph_cache.h"

#include <ft2build.h>
#include FT_OUTLINE_H

#include <algorithm>
#include <numeric>

#include "fonts/freetype_units.h"

namespace goldspiral {
namespace {

struct Collecting {
  Glyph* glyph;
  // Kept from glyph to glyph, so rendering allocates once a glyph.
  std::vector<Glyph::Run>* runs;
  std::vector<int>* rows;
};

// FreeType's scanline y grows upwards from the baseline: it is the row -y - 1 below it. A span
// longer than a run holds is split.
void collectRuns(int y, int count, const FT_Span* spans, void* user) {
  auto* collecting = static_cast<Collecting*>(user);
  Glyph* glyph = collecting->glyph;
  const int row = -y - 1;
  for (int i = 0; i < count; ++i) {
    const int column = spans[i].x, length = spans[i].len;
    for (int done = 0; done < length;) {
      const int part = std::min(length - done, 0xFFFF);
      collecting->runs->push_back({column + done, static_cast<std::uint16_t>(part), spans[i].coverage});
      collecting->rows->push_back(row);
      done += part;
    }
    glyph->ink = glyph->ink.united({column, row, column + length - 1, row});
  }
}

}  // namespace

bool loadGlyphOutline(FontFace& face, std::int64_t ppem, char32_t code) {
  if (!face.loaded() || ppem <= 0 || ppem > maxPixelsPerEm) return false;
  FT_Face ft = face.face();
  if (!face.setPixelSize(static_cast<int>(ppem))) return false;
  if (FT_Load_Glyph(ft, FT_Get_Char_Index(ft, code), FT_LOAD_NO_BITMAP) != 0) return false;
  return ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
}

GlyphCache::GlyphCache(int maxPpem, std::size_t maxBytes) : maxPpem_(maxPpem), maxBytes_(maxBytes), arena_(maxBytes) {}

const Glyph* GlyphCache::lookUp(int ppem, char32_t code) const {
  const auto hit = glyphs_.find(keyOf(ppem, code));
  const Glyph* glyph = hit != glyphs_.end() ? &hit->second : nullptr;
  if (code < recentCodes) {
    if (ppem != recentPpem_) {
      recentKnown_.reset();
      recentPpem_ = ppem;
    }
    recent_[code] = glyph;
    recentKnown_[code] = true;
  }
  return glyph;
}

void GlyphCache::forgetAll() {
  glyphs_.clear();
  recentPpem_ = 0;
  recentKnown_.reset();
}

// A narrow glyph's coverage bytes, in the arena; none where the arena is full. (The rasteriser
// gives runs of coverage 0 too: blending by 0 leaves a picture's pixel, always opaque, as it is.)
void GlyphCache::addCoverage(Glyph& glyph) {
  if (glyph.runs.empty() || glyph.width() > Glyph::maxCoverageWidth) return;
  const std::size_t count = static_cast<std::size_t>(glyph.rows()) * static_cast<std::size_t>(glyph.width());
  std::uint8_t* coverage = arena_.allocate<std::uint8_t>(count);
  if (coverage == nullptr) return;
  std::fill(coverage, coverage + count, std::uint8_t{0});
  for (int r = 0; r < glyph.rows(); ++r)
    for (const Glyph::Run& run : glyph.row(r))
      std::fill_n(coverage + static_cast<std::size_t>(r) * glyph.width() + (run.column - glyph.ink.left), run.length, run.coverage);
  glyph.coverage = {coverage, count};
}

const Glyph* GlyphCache::find(FontFace& face, int ppem, char32_t code) {
  if (ppem <= 0 || ppem > maxPpem_) return nullptr;
  if (const Glyph* hit = cached(ppem, code)) return hit;
  if (!loadGlyphOutline(face, ppem, code)) return nullptr;

  // The same rasteriser FT_Render_Glyph uses, with the outline at the pen: the runs are the
  // glyph's bitmap, pixel for pixel, without a bitmap.
  Glyph glyph;
  FT_GlyphSlot slot = face.face()->glyph;
  glyph.advance = roundedPixels(slot->advance.x);
  FT_Raster_Params params{};
  params.source = &slot->outline;
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT;
  params.gray_spans = collectRuns;
  scratchRuns_.clear();
  scratchRows_.clear();
  Collecting collecting{&glyph, &scratchRuns_, &scratchRows_};
  params.user = &collecting;
  if (FT_Outline_Render(face.library(), &slot->outline, &params) != 0) return nullptr;

  const std::size_t runCount = scratchRuns_.size();
  const auto rowCount = static_cast<std::size_t>(glyph.ink.empty() ? 0 : glyph.ink.height());
  // The runs and the row starts, in one piece of the arena.
  const std::size_t runBytes = (runCount * sizeof(Glyph::Run) + alignof(std::uint32_t) - 1) / alignof(std::uint32_t) * alignof(std::uint32_t);
  const std::size_t bytes = runBytes + (rowCount + 1) * sizeof(std::uint32_t);
  static_assert(alignof(Glyph::Run) == alignof(std::uint32_t));
  std::uint32_t* memory = arena_.allocate<std::uint32_t>(bytes / sizeof(std::uint32_t));
  if (memory == nullptr) {
    // Full: the whole cache is dropped (and the arena grown, for a glyph larger than it).
    forgetAll();
    arena_.resetFor(bytes + alignof(std::uint32_t));
    memory = arena_.allocate<std::uint32_t>(bytes / sizeof(std::uint32_t));
  }
  auto* runs = reinterpret_cast<Glyph::Run*>(memory);
  std::uint32_t* rowStart = memory + runBytes / sizeof(std::uint32_t);

  // The runs in row order, each row's left to right. The rasteriser gives each row's runs left
  // to right (rows from the bottom up, or in bands): counting the rows sorts them and keeps
  // each row's order, which is checked all the same.
  std::fill(rowStart, rowStart + rowCount + 1, 0u);
  for (const int row : scratchRows_) ++rowStart[static_cast<std::size_t>(row - glyph.ink.top) + 1];
  std::partial_sum(rowStart, rowStart + rowCount + 1, rowStart);
  std::vector<std::uint32_t>& next = nextSlot_;
  next.assign(rowStart, rowStart + rowCount);
  for (std::size_t i = 0; i < runCount; ++i) runs[next[static_cast<std::size_t>(scratchRows_[i] - glyph.ink.top)]++] = scratchRuns_[i];
  const auto byColumn = [](const Glyph::Run& a, const Glyph::Run& b) { return a.column < b.column; };
  for (std::size_t r = 0; r < rowCount; ++r)
    if (!std::is_sorted(runs + rowStart[r], runs + rowStart[r + 1], byColumn))
      std::sort(runs + rowStart[r], runs + rowStart[r + 1], byColumn);
  glyph.runs = {runs, runCount};
  glyph.rowStart = {rowStart, rowCount + 1};
  addCoverage(glyph);
  const Glyph* kept = &glyphs_.emplace(keyOf(ppem, code), glyph).first->second;
  if (ppem == recentPpem_ && code < recentCodes) recent_[code] = kept, recentKnown_[code] = true;
  return kept;
}

}  // namespace goldspiral
