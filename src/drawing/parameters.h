// The drawing parameters: the fourteen fields and the numbering choice, read afresh per drawing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "canvas/colour.h"

namespace goldspiral {

// The fields' texts in the order they are read: Edit1 … Edit14.
using FieldTexts = std::array<std::string, 14>;

// The texts the window starts with.
inline const FieldTexts defaultFieldTexts = {"300", "0",   "70",  "255", "0", "0", "200",
                                             "96500", "255", "255", "255", "0", "0", "0"};

// The most circles one drawing holds.
inline constexpr std::int32_t maxCircles = 10001;

struct DrawingParameters {
  std::int32_t x0 = 0;      // first centre, right of the picture's centre
  std::int32_t y0 = 0;      // first centre, below the picture's centre
  std::int32_t radius = 0;  // first circle's radius
  Colour circleColour = 0;
  std::int32_t count = 0;  // n, the number of circles
  std::int32_t ratioField = 0;  // shrink ratio per step in units of 0.00001
  Colour numberColour = 0;
  Colour backgroundColour = 0;
  bool numbered = true;
};

// Converts the fields in order, the first bad text failing with its conversion message;
// then refuses more circles than a drawing holds. itemIndex 0 of the choice means numbered.
DrawingParameters readParameters(const FieldTexts& texts, int itemIndex);

}  // namespace goldspiral
