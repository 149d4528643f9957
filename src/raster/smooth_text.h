// Text with smooth edges: each glyph at its exact size (in 64ths of a pixel per em) and exact
// place (to a 64th of a pixel, FreeType's own unit), its pixels by FreeType's coverage there.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "canvas/canvas.h"
#include "fonts/font_face.h"
#include "geometry/box.h"

namespace goldspiral {

struct SmoothOutline;

// One glyph of a text placed exactly: its pen at pixel (x, y) on the baseline plus (fx, fy)
// 64ths of a pixel right and down, and the box of the pixels it may write. Its outline is the
// glyphs' own, valid until the next place.
struct PlacedGlyph {
  std::int64_t ppem64;
  char32_t code;
  std::int64_t x, y;
  int fx, fy;
  CoveredBox box;
  SmoothOutline* outline;
};

// A cached glyph's coverage: rows of width bytes one after another, byte 0 at picture pixel
// (left, top), 0 … 255 each; a pixel outside the box is not covered at all. At least 64 bytes
// that read as 0 follow the last row, so that 64 bytes may be read from any byte of it.
struct GlyphCoverage {
  std::int64_t left, top;
  int width, rows;
  const std::uint8_t* bytes;
  LoopRange box() const { return {0, 0, width - 1, rows - 1}; }
};

class SmoothGlyphs {
 public:
  // Sizes up to cacheMaxPpem pixels per em keep each glyph's coverage at each 64th of a pixel it
  // is met at: the same outline at the same place gives FreeType's same coverage, so a glyph met
  // again is not rendered again. Larger ones are rendered straight, clipped.
  explicit SmoothGlyphs(int cacheMaxPpem) : cacheMaxPpem_(cacheMaxPpem) {}
  ~SmoothGlyphs();
  SmoothGlyphs(const SmoothGlyphs&) = delete;
  SmoothGlyphs& operator=(const SmoothGlyphs&) = delete;

  // The glyphs of a text whose cell's top-left is at the place (x, y) moved by the exact place,
  // in points + exact.dr points (a whole ppem where the size is not positive), left of the
  // picture's right edge, in the text's order.
  void place(FontFace& face, std::int32_t x, std::int32_t y, std::int32_t points, std::int64_t ppem, ExactPlace exact,
             std::string_view text, int pictureWidth, std::vector<PlacedGlyph>& glyphs);

  // A box holding every pixel that the glyphs place would give the text may write, found from
  // the outlines of its size met before without looking any up: nothing where a character of it
  // (or one past the first 128) has not been met at that size since the last size placed.
  std::optional<CoveredBox> bounds(const FontFace& face, std::int32_t x, std::int32_t y, std::int32_t points,
                                   std::int64_t ppem, ExactPlace exact, std::string_view text) const;

  // The coverage of a glyph from the last place, rendered on first use; nullptr where its size
  // is rendered straight (render then passes its runs). Valid until the next call.
  const GlyphCoverage* cached(FontFace& face, const PlacedGlyph& glyph);

  // Calls run(user, y, x, coverage, length) for pieces of rows of the glyph's pixels inside clip,
  // coverage[i] being the coverage of pixel x + i of row y, 0 … 255; what is not passed is 0.
  using Run = void (*)(void* user, int y, int x, const std::uint8_t* coverage, int length);
  void render(FontFace& face, const PlacedGlyph& glyph, const LoopRange& clip, Run run, void* user);

 private:
  using Outline = SmoothOutline;
  // Where a text's glyphs start: their size, the first pen (64ths of a pixel) and the baseline's
  // row, with the baseline fy 64ths of a pixel below that row's top.
  struct Start {
    std::int64_t ppem64, pen, row;
    int fy;
  };
  // Found once for the bounds and the place of the same text.
  Start start(const FontFace& face, std::int32_t x, std::int32_t y, std::int32_t points, std::int64_t ppem,
              ExactPlace exact) const;
  struct StartOf {
    std::int32_t x, y, points;
    std::int64_t ppem;
    ExactPlace exact;
    const FontFace* face;
    bool operator==(const StartOf&) const = default;
  };
  mutable StartOf lastStartOf_{0, 0, 0, 0, {}, nullptr};
  mutable Start lastStart_{};
  SmoothOutline* outline(FontFace& face, std::int64_t ppem64, char32_t code);
  void dropCoverages();

  int cacheMaxPpem_;
  struct DropOutline {
    void operator()(Outline* outline) const;
  };
  std::unordered_map<std::uint64_t, std::unique_ptr<Outline, DropOutline>> outlines_;
  // The outlines of the size last placed, of the first 128 characters, looked up once a size.
  std::int64_t knownPpem64_ = -1;
  std::array<Outline*, 128> known_{};
  // Of those with an outline: the union of their boxes and their least and greatest advances,
  // in 64ths of a pixel (FreeType's y up).
  struct KnownBounds {
    std::int64_t xMin, yMin, xMax, yMax, leastAdvance, mostAdvance;
  };
  std::optional<KnownBounds> knownBounds_;
  std::size_t coverageBytes_ = 0;
  GlyphCoverage shown_{};
  std::vector<std::uint8_t> spanBytes_;
};

}  // namespace goldspiral
