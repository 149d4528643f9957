// Rendered glyphs kept by size and character, so a label costs only its blits.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "canvas/font_face.h"

namespace goldspiral {

// An antialiased coverage bitmap placed relative to the pen on the baseline.
struct Glyph {
  int left = 0;  // bitmap's left edge right of the pen
  int top = 0;   // bitmap's top row above the baseline
  int width = 0;
  int rows = 0;
  std::int64_t advance = 0;  // pixels to the next pen position
  // The covered pixels as row runs: opaque runs are plain fills, partial runs are blended
  // pixel by pixel with their coverage (0 … 255) taken in order from `coverage`. Runs never
  // overlap, so the two kinds may be painted one after the other.
  struct Run {
    int row, column, length;
    std::size_t coverageAt = 0;  // partial runs: where their coverage starts
  };
  std::vector<Run> opaque;
  std::vector<Run> partial;
  std::vector<std::uint8_t> coverage;
};

class GlyphCache {
 public:
  // Sizes up to maxPpem are cached; the whole cache is dropped once it holds maxBytes.
  explicit GlyphCache(FontFace& face, int maxPpem = 256, std::size_t maxBytes = 32u << 20);

  int maxPpem() const { return maxPpem_; }
  // The glyph of a character at a size up to maxPpem; nullptr when the face cannot give it.
  const Glyph* find(int ppem, char32_t code);

 private:
  FontFace& face_;
  int maxPpem_;
  std::size_t maxBytes_;
  std::size_t bytes_ = 0;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

// Loads a glyph's outline at a size (up to FreeType's 65535 pixels per em) into the face's
// glyph slot; false when it cannot. Shared by the cache and the uncached path for large text.
bool loadGlyphOutline(FontFace& face, std::int64_t ppem, char32_t code);

}  // namespace goldspiral
