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

// The point `centre - radius * num / den` of the 800-pixel drawing: its pixel there, and the
// rest of the exact value.
Rounded offset(Rounded centre, std::int32_t radius, std::int64_t num, std::int64_t den) {
  const std::int32_t rounded = scaled(radius, num, den);
  const std::int64_t error = std::int64_t{rounded} * den - std::int64_t{radius} * num;  // (rounded - exact) * den
  return {sub32(centre.value, rounded), centre.rest + static_cast<long double>(error) / den};
}

void writeLabel(Canvas& canvas, const DrawingScale& scale, Rounded x, Rounded y, Colour colour, const std::string& text,
                bool shown) {
  canvas.setFontColour(colour);
  canvas.setBrushStyle(BrushStyle::Clear);
  if (!shown) return;
  // What rounding took off the number's place, for the outputs that put it at its exact place.
  const std::int32_t px = scale(x), py = scale(y);
  canvas.setExactPlace({static_cast<float>(scale.exact(x) - px), static_cast<float>(scale.exact(y) - py), 0});
  canvas.textOut(px, py, text);
  canvas.setExactPlace({});
}

}  // namespace

void labelFirstCircle(Canvas& canvas, std::int32_t cx, std::int32_t cy, std::int32_t r, Colour colour) {
  labelFirstCircle(canvas, DrawingScale(), {cx, 0}, {cy, 0}, r, colour);
}

void labelCircle(Canvas& canvas, std::int32_t number, std::int32_t cx, std::int32_t cy, std::int32_t rr,
                 Colour colour) {
  labelCircle(canvas, DrawingScale(), number, {cx, 0}, {cy, 0}, rr, colour);
}

void labelFirstCircle(Canvas& canvas, const DrawingScale& scale, Rounded cx, Rounded cy, std::int32_t r,
                      Colour colour) {
  canvas.setFontSize(scale.ofRatio(std::int64_t{r} * 11, 10));
  writeLabel(canvas, scale, offset(cx, r, 7, 10), offset(cy, r, 9, 10), colour, "1", true);
}

void labelCircle(Canvas& canvas, const DrawingScale& scale, std::int32_t number, Rounded cx, Rounded cy,
                 std::int32_t rr, Colour colour) {
  // One digit (numbers 2 to 9), two digits (10 to 99), three or more (from 100).
  canvas.setFontSize(scale.ofRatio(std::int64_t{rr} * 6, 5));
  if (number >= 10 && number <= 99) canvas.setFontSize(scale.ofRatio(rr, 1));
  if (number >= 100) canvas.setFontSize(scale.ofRatio(std::int64_t{rr} * 7, 10));
  writeLabel(canvas, scale, offset(cx, rr, 7, 10), offset(cy, rr, 3, 4), colour, std::to_string(number), rr > 4);
}

}  // namespace goldspiral
