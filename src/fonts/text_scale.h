// From a font size in points to pixel sizes of the face, at 96 pixels per inch.
#pragma once

#include <cstdint>

#include "fonts/font_face.h"
#include "geometry/box.h"

namespace goldspiral {

inline constexpr int pixelsPerInch = 96;
// The canvas's default size, used where a size of 0 leaves the height to the font.
inline constexpr int defaultFontPoints = 8;

struct TextScale {
  std::int64_t ppem;     // pixels per em: the character height without internal leading
  std::int64_t ascent;   // cell top above the baseline, pixels
  std::int64_t descent;  // cell bottom below the baseline, pixels
};

// A positive size gives the em height size * 96 / 72, halves away from zero (77 -> 103);
// 0 takes the default size; a negative size gives the whole cell that height instead.
TextScale textScale(std::int32_t points, const FontFace& face);

// The character cell of a text whose glyphs' advances add up to width, its top-left at (x, y):
// the box a solid brush fills behind the text. Its rows run from the ascent above the baseline to
// the descent below it.
inline CoveredBox textCell(std::int64_t x, std::int64_t y, const TextScale& scale, std::int64_t width) {
  return {x, y, x + width - 1, y + scale.ascent + scale.descent - 1};
}

}  // namespace goldspiral
