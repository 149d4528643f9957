// How a drawing looks beyond its fields: its edges, its circles' colours, its numbers' colour and
// its background. The default is the look of the window's own drawing: sharp edges, every circle
// in the circle colour, the numbers in the number colour, the background colour behind.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas/colour.h"
#include "canvas/edges.h"
#include "canvas/colour_maps.h"
#include "canvas/oklab.h"

namespace goldspiral {

// How the circles are coloured along the chain, from the first circle to the last.
enum class CircleColours {
  One,       // the circle colour
  Gradient,  // from the circle colour to a second colour, in OKLab
  Map,       // a colour map
  List,      // a list of colours taken in turn
};

enum class NumberColours {
  Field,     // the number colour
  Contrast,  // black or white, whichever contrasts more with the circle beneath
};

enum class Backgrounds {
  Field,  // the background colour
  None,   // transparent, where the output can hold it
};

struct Style {
  Edges edges = Edges::Sharp;
  CircleColours circles = CircleColours::One;
  Colour gradientTo = packColour(255, 255, 255);  // the gradient's last colour
  ColourMap map = ColourMap::Viridis;
  std::vector<Colour> colours;  // the list's colours, 1 or more for CircleColours::List
  // Arms: with N above 0, circle k takes the entry (k - 1) mod N of the scheme (the gradient and
  // the map taken at N even steps): with N a Fibonacci number the spiral's arms show.
  std::int32_t arms = 0;
  NumberColours numbers = NumberColours::Field;
  Backgrounds background = Backgrounds::Field;
  bool operator==(const Style&) const = default;
};

// The largest list of colours, and of arms.
inline constexpr std::size_t maxStyleColours = 256;
inline constexpr std::int32_t maxArms = 10001;

// The colours a style gives one drawing's circles and numbers, worked out once for the drawing.
// Each circle's colour costs a few nanoseconds, so that drawing in a scheme costs what drawing in
// one colour does: a gradient's without a power (colourOfOklab), a map's from its packed entries,
// and with arms each place along the scheme is worked out once and kept for every turn after.
class ChainColours {
 public:
  // A chain of `count` circles whose circle colour is `circle` and number colour `number`.
  ChainColours(const Style& style, Colour circle, Colour number, std::int32_t count);
  // The colour of circle k, 1 … count.
  Colour circle(std::int32_t k) const;
  // The colour of a number written on a circle of that colour.
  Colour number(Colour circle) const;

 private:
  // The scheme's colour at place `at` along it, 0 … steps_ - 1.
  Colour colourAt(std::int64_t at) const;

  const Style& style_;
  Colour circle_, number_;
  std::int64_t steps_;            // the places along the scheme: the circles, or the arms
  Oklab from_, to_;               // the gradient's ends
  // With arms, the places 0 … size - 1 as far as the drawing has reached them: it asks for its
  // circles in turn, so the first turn fills them and the others read them.
  std::size_t placesKept_ = 0;  // at most this many, none without arms
  mutable std::vector<Colour> places_;
  mutable Colour lastCircle_ = 0;  // the contrast of the last circle's colour, kept: neighbours share it
  mutable Colour lastContrast_ = -1;
};

}  // namespace goldspiral
