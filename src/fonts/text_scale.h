// From a font size in points to pixel sizes of the face, at 96 pixels per inch.
#pragma once

#include <cstdint>

#include "fonts/font_face.h"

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

}  // namespace goldspiral
