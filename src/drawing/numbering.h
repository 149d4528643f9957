// Circle numbering: each circle's number written over it in the number colour, in a font
// size that follows its radius and the number of digits.
#pragma once

#include <cstdint>

#include "canvas/canvas.h"
#include "drawing/drawing_scale.h"

namespace goldspiral {

// Labels the first circle "1", whatever its radius.
void labelFirstCircle(Canvas& canvas, std::int32_t cx, std::int32_t cy, std::int32_t r, Colour colour);

// Labels circle `number` (2 and up) with rounded radius rr. The font is set even when the
// circle is too small (rr <= 4) to get its number.
void labelCircle(Canvas& canvas, std::int32_t number, std::int32_t cx, std::int32_t cy, std::int32_t rr,
                 Colour colour);

// The same at a scale: the centre and radius are those of the 800-pixel drawing, and which
// circles get a number is decided there; places and sizes are then scaled. Each text also
// carries what rounding took off its place and size (its exact place), from the exact centre and
// radius: a canvas that paints at exact places puts the number there.
void labelFirstCircle(Canvas& canvas, const DrawingScale& scale, Rounded cx, Rounded cy, std::int32_t r, Colour colour);
void labelCircle(Canvas& canvas, const DrawingScale& scale, std::int32_t number, Rounded cx, Rounded cy,
                 Rounded rr, Colour colour);

}  // namespace goldspiral
