// Colour values: 24-bit colours packed as blue * 65536 + green * 256 + red.
#pragma once

#include <cstdint>

namespace goldspiral {

using Colour = std::int32_t;

// Packs three channels with plain 32-bit arithmetic: channels are neither masked nor
// clamped, so a channel outside 0 … 255 spills into its neighbour, and the sum wraps.
constexpr Colour packColour(std::int32_t red, std::int32_t green, std::int32_t blue) {
  const auto u = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
  return static_cast<Colour>(u(blue) * 65536u + u(green) * 256u + u(red));
}

// A picture pixel 0xFFRRGGBB (the byte order blue, green, red, 0xFF in memory).
// Only the low 24 bits of a packed value name the colour: the top byte, set for packed
// values outside 0 … 2^24 - 1 (negative ones included), is ignored.
constexpr std::uint32_t pixelOf(Colour c) {
  const auto v = static_cast<std::uint32_t>(c);
  const std::uint32_t red = v & 0xFFu, green = (v >> 8) & 0xFFu, blue = (v >> 16) & 0xFFu;
  return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

}  // namespace goldspiral
