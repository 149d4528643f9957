// Rendered glyphs kept by size and character, so a label costs only its runs.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "base/arena.h"
#include "fonts/font_face.h"
#include "geometry/box.h"

namespace goldspiral {

// A glyph as FreeType's antialiasing rasteriser gives it: runs of pixels of one coverage,
// placed relative to the pen on the baseline. Runs never overlap.
struct Glyph {
  struct Run {
    std::int32_t column;  // pixels right of the pen
    std::uint16_t length;
    std::uint8_t coverage;  // 255: a plain fill; below: blended
  };
  // Row ink.top + r's runs are runs[rowStart[r]] … runs[rowStart[r + 1] - 1], left to right.
  std::span<const Run> runs;
  std::span<const std::uint32_t> rowStart;
  std::int64_t advance = 0;  // pixels to the next pen position
  // The ink's box relative to the pen; nothing() where there is no ink. Rows count from the
  // baseline's row down: -1 is the row just above it.
  PixelBox<int> ink = PixelBox<int>::nothing();

  // For a glyph at most maxCoverageWidth wide, every pixel of its box as a coverage byte, row
  // by row, pixel (ink.left + i, ink.top + r) at coverage[r * width() + i]; 0 where there is no ink.
  // Empty for a wider glyph: its bytes would take several times the memory of its runs, and
  // making them would cost a glyph met once more than blending them saves.
  static constexpr int maxCoverageWidth = 64;
  std::span<const std::uint8_t> coverage;

  int rows() const { return static_cast<int>(rowStart.size()) - 1; }
  int width() const { return ink.width(); }
  // The ink's box with the pen at (penX, baseline).
  CoveredBox inkAt(std::int64_t penX, std::int64_t baseline) const {
    return {penX + ink.left, baseline + ink.top, penX + ink.right, baseline + ink.bottom};
  }
  // The runs of row ink.top + r.
  std::span<const Run> row(int r) const {
    return runs.subspan(rowStart[static_cast<std::size_t>(r)], rowStart[static_cast<std::size_t>(r) + 1] - rowStart[static_cast<std::size_t>(r)]);
  }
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

  // Sizes up to maxPpem are cached; the whole cache is dropped once its runs would take more
  // than maxBytes (a single glyph larger than that is kept alone).
  explicit GlyphCache(int maxPpem = defaultMaxPpem, std::size_t maxBytes = defaultMaxBytes);
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  int maxPpem() const { return maxPpem_; }
  std::size_t maxBytes() const { return maxBytes_; }
  // The glyph of a character at a size up to maxPpem, rendered on first use; nullptr when the
  // face cannot give it. The pointer stays valid until the next call of find, which may drop
  // the cache.
  const Glyph* find(FontFace& face, int ppem, char32_t code);
  // The glyph if it is cached already, without rendering; valid as find's.
  const Glyph* cached(int ppem, char32_t code) const {
    if (ppem == recentPpem_ && code < recentCodes && recentKnown_[code]) return recent_[code];
    return lookUp(ppem, code);
  }

 private:
  void addCoverage(Glyph& glyph);
  const Glyph* lookUp(int ppem, char32_t code) const;
  void forgetAll();
  static std::uint64_t keyOf(int ppem, char32_t code) { return (static_cast<std::uint64_t>(ppem) << 32) | code; }

  int maxPpem_;
  std::size_t maxBytes_;
  Arena arena_;  // every cached glyph's runs and row starts
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  // The glyphs of the characters below 128 at the size met last, found without hashing: each
  // known one is its glyph in the map, or nullptr where the map has none. The map's elements
  // stay where they are until it is cleared.
  static constexpr char32_t recentCodes = 128;
  mutable int recentPpem_ = 0;
  mutable std::array<const Glyph*, recentCodes> recent_{};
  mutable std::bitset<recentCodes> recentKnown_;
  // The runs of the glyph being rendered and their rows, as the rasteriser gives them.
  std::vector<Glyph::Run> scratchRuns_;
  std::vector<int> scratchRows_;
  std::vector<std::uint32_t> nextSlot_;  // where each row's next run goes
};

}  // namespace goldspiral
