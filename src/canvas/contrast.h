// Which of black and white reads better on a colour, by the WCAG's relative luminance and
// contrast ratio.
#pragma once

#include "canvas/colour.h"
#include "canvas/srgb_channels.h"

namespace goldspiral {

// The colour's relative luminance, 0 (black) … 1 (white); its low 24 bits name it.
inline double relativeLuminance(Colour c) {
  const auto linear = [&](int shift) { return linearOfChannel(static_cast<int>((static_cast<std::uint32_t>(c) >> shift) & 0xFFu)); };
  return 0.2126 * linear(0) + 0.7152 * linear(8) + 0.0722 * linear(16);
}

// Black where it contrasts more with the colour than white does, else white.
inline Colour contrastingColour(Colour c) {
  const double l = relativeLuminance(c);
  const double withBlack = (l + 0.05) / 0.05, withWhite = 1.05 / (l + 0.05);
  return withBlack > withWhite ? packColour(0, 0, 0) : packColour(255, 255, 255);
}

}  // namespace goldspiral
