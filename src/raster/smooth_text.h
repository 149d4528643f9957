// Text with smooth edges: each glyph at its exact size (in 64ths of a pixel per em) and exact
// place (to a 64th of a pixel, FreeType's own unit), its pixels by FreeType's coverage there.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "canvas/canvas.h"
#include "fonts/font_face.h"
#include "geometry/box.h"

namespace goldspiral {

// One glyph of a text placed exactly: its pen at pixel (x, y) on the baseline plus (fx, fy)
// 64ths of a pixel right and down, and the box of the pixels it may write.
struct PlacedGlyph {
  std::int64_t ppem64;
  char32_t code;
  std::int64_t x, y;
  int fx, fy;
  CoveredBox box;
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

  // Calls run(user, y, x, coverage, length) for pieces of rows of the glyph's pixels inside clip,
  // coverage[i] being the coverage of pixel x + i of row y, 0 … 255; what is not passed is 0.
  using Run = void (*)(void* user, int y, int x, const std::uint8_t* coverage, int length);
  void render(FontFace& face, const PlacedGlyph& glyph, const LoopRange& clip, Run run, void* user);

 private:
  struct Outline;
  struct Coverage {
    int left, top, width, rows;  // relative to the pen's pixel
    std::vector<std::uint8_t> bytes;
  };
  const Outline* outline(FontFace& face, std::int64_t ppem64, char32_t code);
  const Coverage& coverage(FontFace& face, const PlacedGlyph& glyph, const Outline& outline);

  int cacheMaxPpem_;
  struct DropOutline {
    void operator()(Outline* outline) const;
  };
  std::unordered_map<std::uint64_t, std::unique_ptr<Outline, DropOutline>> outlines_;
  std::unordered_map<std::uint64_t, Coverage> coverages_;
  std::size_t coverageBytes_ = 0;
  std::vector<std::uint8_t> spanBytes_;
};

}  // namespace goldspiral
