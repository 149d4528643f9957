// The colours a style gives each circle and its number.
#include "drawing/style.h"

#include <algorithm>

#include "canvas/contrast.h"
#include "drawing/picture_geometry.h"

namespace goldspiral {
namespace {

// The byte of the colour `shift` bits up, 0 to 255. The shifts 0, 8 and 16 give the three channels
// in the order oklabOf takes them.
int channel(Colour c, int shift) { return static_cast<int>((static_cast<std::uint32_t>(c) >> shift) & 0xFFu); }
Oklab oklabOfColour(Colour c) { return oklabOf(channel(c, 0), channel(c, 8), channel(c, 16)); }

}  // namespace

ChainColours::ChainColours(const Style& style, Colour circle, Colour number, std::int32_t count)
    : style_(style),
      circle_(circle),
      number_(number),
      steps_(style.arms > 0 ? style.arms : std::max<std::int32_t>(count, 1)) {
  if (style.circles == CircleColours::Gradient) from_ = oklabOfColour(circle), to_ = oklabOfColour(style.gradientTo);
  // A drawing reaches at most maxCircles places, the first whatever its count.
  if (style.circles != CircleColours::One && style.arms > 0) {
    // The places kept are the arms, or fewer when the chain is shorter, and at least 1 and at most
    // maxCircles. With 8 arms and 100 circles that is 8; with 8 arms and 3 circles it is 3.
    placesKept_ = static_cast<std::size_t>(std::clamp<std::int64_t>(std::min<std::int64_t>(steps_, count), 1, maxCircles));
    places_.reserve(placesKept_);
  }
}

Colour ChainColours::circle(std::int32_t k) const {
  if (style_.circles == CircleColours::One) return circle_;
  // The place along the scheme: the circle's in the chain, or in its arm's turn.
  const std::int64_t index = static_cast<std::int64_t>(k) - 1;
  // For example, circle 10 with 8 arms has index 9, past the scheme's end, so it takes place 9 mod
  // 8 = 1, the colour of circle 2.
  const std::int64_t at = index >= 0 && index < steps_ ? index : index % steps_;
  if (placesKept_ == 0) return colourAt(at);
  if (at >= 0 && static_cast<std::size_t>(at) < places_.size()) return places_[static_cast<std::size_t>(at)];
  const Colour colour = colourAt(at);
  // A colour is kept only when its place is the next unfilled one. The cache therefore stays the
  // run 0 … size - 1, even if circles are asked for out of order.
  if (static_cast<std::size_t>(at) == places_.size() && places_.size() < placesKept_) places_.push_back(colour);
  return colour;
}

Colour ChainColours::colourAt(std::int64_t at) const {
  // t runs from 0 to 1 across the places. With 5 places, place 2 gives 2 / 4 = 0.5; a single place
  // gives 0.
  const double t = steps_ > 1 ? static_cast<double>(at) / static_cast<double>(steps_ - 1) : 0.0;
  switch (style_.circles) {
    case CircleColours::Gradient:
      return colourOfOklab({from_.L + (to_.L - from_.L) * t, from_.a + (to_.a - from_.a) * t, from_.b + (to_.b - from_.b) * t});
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
  // A colour change, or the first call while lastContrast_ is still -1, works the contrast out
  // again. Runs of circles in one colour reuse it.
  if (lastContrast_ < 0 || circle != lastCircle_) lastCircle_ = circle, lastContrast_ = contrastingColour(circle);
  return lastContrast_;
}

}  // namespace goldspiral
