// FreeType's units and limits, named once.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

namespace goldspiral {

// FT_Set_Pixel_Sizes takes a 16-bit size: text above this many pixels per em is not written.
inline constexpr std::int64_t maxPixelsPerEm = 0xFFFF;

// Outline coordinates and advances are 26.6 fixed point: 64 units a pixel.
inline constexpr FT_Pos unitsPerPixel = 64;
constexpr FT_Pos toUnits(std::int64_t pixels) { return static_cast<FT_Pos>(pixels * unitsPerPixel); }
// A 26.6 length in whole pixels, halves rounded up, as advances are taken.
constexpr std::int64_t roundedPixels(FT_Pos units) { return (units + unitsPerPixel / 2) >> 6; }

}  // namespace goldspiral
