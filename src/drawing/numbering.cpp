// Font sizes and places of the numbers. Every product of a radius and a factor is the exact
// rational value rounded half to even: 7 * 45 / 10 = 31.5 gives 32, where multiplying by the
// double nearest 0.7 would give 31.
#include "drawing/numbering.h"

#include <string>

#include "drawing/rounding.h"

namespace goldspiral {
namespace {

// round(radius * num / den), its low 32 bits.
std::int32_t scaled(std::int32_t radius, std::int64_t num, std::int64_t den) {
  return low32(roundQuotientHalfEven(std::int64_t{radius} * num, den));
}

}  // namespace

void labelFirstCircle(Canvas& canvas, std::int32_t cx, std::int32_t cy, std::int32_t r, Colour colour) {
  canvas.setFontSize(scaled(r, 11, 10));
  canvas.setFontColour(colour);
  canvas.setBrushStyle(BrushStyle::Clear);
  canvas.textOut(sub32(cx, scaled(r, 7, 10)), sub32(cy, scaled(r, 9, 10)), "1");
}

void labelCircle(Canvas& canvas, std::int32_t number, std::int32_t cx, std::int32_t cy, std::int32_t rr,
                 Colour colour) {
  // One digit (numbers 2 to 9), two digits (10 to 99), three or more (from 100).
  canvas.setFontSize(scaled(rr, 6, 5));
  if (number >= 10 && number <= 99) canvas.setFontSize(rr);
  if (number >= 100) canvas.setFontSize(scaled(rr, 7, 10));
  canvas.setFontColour(colour);
  canvas.setBrushStyle(BrushStyle::Clear);
  if (rr > 4) canvas.textOut(sub32(cx, scaled(rr, 7, 10)), sub32(cy, scaled(rr, 3, 4)), std::to_string(number));
}

}  // namespace goldspiral
