// The drawing parameters: the fourteen fields and the numbering choice, read afresh per drawing.
#pragma once

#include <cstdint>

#include "canvas/colour.h"
#include "drawing/fields.h"
#include "drawing/style.h"

namespace goldspiral {

struct DrawingParameters {
  std::int32_t x0 = 0;      // first centre, right of the picture's centre
  std::int32_t y0 = 0;      // first centre, below the picture's centre
  std::int32_t radius = 0;  // first circle's radius
  Colour circleColour = 0;
  std::int32_t count = 0;       // n, the number of circles
  std::int32_t ratioField = 0;  // shrink ratio per step in units of 0.00001
  Colour numberColour = 0;
  Colour backgroundColour = 0;
  bool numbered = true;
  Style style;  // how it looks beyond the fields; the window's look unless set
};

// Converts the fields in table order, the first bad text failing with its conversion message;
// then refuses more circles than a drawing holds.
DrawingParameters readParameters(const FieldTexts& texts, bool numbered);

}  // namespace goldspiral
