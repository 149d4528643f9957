// The colours a style gives each circle and its number.
#include "drawing/style.h"

#include <algorithm>

#include "canvas/contrast.h"

namespace goldspiral {
namespace {

int channel(Colour c, int shift) { return static_cast<int>((static_cast<std::uint32_t>(c) >> shift) & 0xFFu); }
Oklab oklabOfColour(Colour c) { return oklabOf(channel(c, 0), channel(c, 8), channel(c, 16)); }

}  // namespace

ChainColours::ChainColours(const Style& style, Colour circle, Colour number, std::int32_t count)
    : style_(style),
      circle_(circle),
      number_(number),
      steps_(style.arms > 0 ? style.arms : std::max<std::int32_t>(count, 1)) {
  if (style.circles == CircleColours::Gradient) from_ = oklabOfColour(circle), to_ = oklabOfColour(style.gradientTo);
}

Colour ChainColours::circle(std::int32_t k) const {
  if (style_.circles == CircleColours::One) return circle_;
  // The place along the scheme: the circle's in the chain, or in its arm's turn.
  const std::int64_t at = (static_cast<std::int64_t>(k) - 1) % steps_;
  const double t = steps_ > 1 ? static_cast<double>(at) / static_cast<double>(steps_ - 1) : 0.0;
  switch (style_.circles) {
    case CircleColours::Gradient: {
      int red = 0, green = 0, blue = 0;
      srgbOf({from_.L + (to_.L - from_.L) * t, from_.a + (to_.a - from_.a) * t, from_.b + (to_.b - from_.b) * t},
             red, green, blue);
      return packColour(red, green, blue);
    }
    case CircleColours::Map: return colourOfMap(style_.map, t);
    case CircleColours::List:
      if (style_.colours.empty()) return circle_;
      return style_.colours[static_cast<std::size_t>(at) % style_.colours.size()];
    case CircleColours::One: break;
  }
  return circle_;
}

Colour ChainColours::number(Colour circle) const {
  if (style_.numbers == NumberColours::Field) return number_;
  if (lastContrast_ < 0 || circle != lastCircle_) lastCircle_ = circle, lastContrast_ = contrastingColour(circle);
  return lastContrast_;
}

}  // namespace goldspiral
