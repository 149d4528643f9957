// FreeType's units and limits, named once.
#pragma once

#include <cstdint>

namespace goldspiral {

// FT_Set_Pixel_Sizes takes a 16-bit size: text above this many pixels per em is not written.
inline constexpr std::int64_t maxPixelsPerEm = 0xFFFF;

// Outline coordinates and advances are 26.6 fixed point: 64 units a pixel (FreeType's FT_Pos,
// a long, is this type on the 64-bit targets we build for).
inline constexpr std::int64_t unitsPerPixel = 64;
constexpr std::int64_t toUnits(std::int64_t pixels) { return pixels * unitsPerPixel; }
// A 26.6 length in whole pixels, halves rounded up, as advances are taken.
constexpr std::int64_t roundedPixels(std::int64_t units) { return (units + unitsPerPixel / 2) >> 6; }

}  // namespace goldspiral
