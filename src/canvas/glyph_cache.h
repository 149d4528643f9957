// Rendered glyphs kept by size and character, so a label costs only its runs.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "canvas/font_face.h"

namespace goldspiral {

// A glyph as FreeType's antialiasing rasteriser gives it: runs of pixels of one coverage,
// placed relative to the pen on the baseline. Runs never overlap.
struct Glyph {
  struct Run {
    int row;     // picture rows below the baseline's row: -1 is the row just above it
    int column;  // pixels right of the pen
    int length;
    std::uint8_t coverage;  // 255: a plain fill; below: blended
  };
  std::vector<Run> runs;  // by row, top row first
  // Row top + r's runs are runs[rowStart[r]] … runs[rowStart[r + 1] - 1].
  std::vector<std::uint32_t> rowStart;
  std::int64_t advance = 0;  // pixels to the next pen position
  // The ink's box relative to the pen, inclusive; left > right where there is no ink.
  int left = 0, top = 0, right = -1, bottom = -1;
};

// Loads a glyph's outline at a size (up to maxPixelsPerEm) into the face's glyph slot; false
// when it cannot. Shared by the cache and the uncached path for large text.
bool loadGlyphOutline(FontFace& face, std::int64_t ppem, char32_t code);

class GlyphCache {
 public:
  // Up to this size a digit's runs take well under a megabyte (its rows times a few runs
  // each), so the default cache holds the glyphs of dozens of sizes. Larger text is rendered
  // straight into the picture, clipped to it, uncached.
  static constexpr int defaultMaxPpem = 4096;
  static constexpr std::size_t defaultMaxBytes = 64u << 20;

  // Sizes up to maxPpem are cached; the whole cache is dropped once it would hold more than
  // maxBytes.
  explicit GlyphCache(int maxPpem = defaultMaxPpem, std::size_t maxBytes = defaultMaxBytes);

  int maxPpem() const { return maxPpem_; }
  // The glyph of a character at a size up to maxPpem, rendered on first use; nullptr when the
  // face cannot give it. The pointer stays valid until the next call of find, which may drop
  // the cache.
  const Glyph* find(FontFace& face, int ppem, char32_t code);
  // The glyph if it is cached already, without rendering; valid as find's.
  const Glyph* cached(int ppem, char32_t code) const;

 private:
  static std::uint64_t keyOf(int ppem, char32_t code) { return (static_cast<std::uint64_t>(ppem) << 32) | code; }

  int maxPpem_;
  std::size_t maxBytes_;
  std::size_t bytes_ = 0;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::vector<Glyph::Run> scratch_;  // the runs of the glyph being rendered
};

}  // namespace goldspiral
