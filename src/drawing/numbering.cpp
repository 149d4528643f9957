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

// A number's text at the rounded place (x, y) and the canvas's font size, which are
// num x / den x and num y / den y radii left of and above the centre and num size / den size
// radii tall; the exact place is the same taken from the exact centre and radius.
struct LabelPlace {
  std::int64_t numX, denX, numY, denY, numSize, denSize;
};

void writeLabel(Canvas& canvas, const DrawingScale& scale, Rounded cx, Rounded cy, Rounded r, const LabelPlace& place,
                Colour colour, const std::string& text, bool shown) {
  const Rounded x = offset(cx, r.value, place.numX, place.denX), y = offset(cy, r.value, place.numY, place.denY);
  const long double exactR = static_cast<long double>(r.value) + r.rest;
  const auto exactOffset = [&](Rounded centre, std::int64_t num, std::int64_t den) {
    return scale.exact({centre.value, centre.rest - exactR * num / den});
  };
  const long double exactSize = scale.exact({0, exactR * place.numSize / place.denSize});
  canvas.setFontColour(colour);
  canvas.setBrushStyle(BrushStyle::Clear);
  canvas.setExactPlace({static_cast<float>(exactOffset(cx, place.numX, place.denX) - scale(x)),
                        static_cast<float>(exactOffset(cy, place.numY, place.denY) - scale(y)),
                        static_cast<float>(exactSize - canvas.fontSize())});
  if (shown) canvas.textOut(scale(x), scale(y), text);
  canvas.setExactPlace({});
}

}  // namespace

void labelFirstCircle(Canvas& canvas, std::int32_t cx, std::int32_t cy, std::int32_t r, Colour colour) {
  labelFirstCircle(canvas, DrawingScale(), {cx, 0}, {cy, 0}, r, colour);
}

void labelCircle(Canvas& canvas, std::int32_t number, std::int32_t cx, std::int32_t cy, std::int32_t rr,
                 Colour colour) {
  labelCircle(canvas, DrawingScale(), number, {cx, 0}, {cy, 0}, {rr, 0}, colour);
}

void labelFirstCircle(Canvas& canvas, const DrawingScale& scale, Rounded cx, Rounded cy, std::int32_t r,
                      Colour colour) {
  canvas.setFontSize(scale.ofRatio(std::int64_t{r} * 11, 10));
  writeLabel(canvas, scale, cx, cy, {r, 0}, {7, 10, 9, 10, 11, 10}, colour, "1", true);
}

void labelCircle(Canvas& canvas, const DrawingScale& scale, std::int32_t number, Rounded cx, Rounded cy, Rounded r,
                 Colour colour) {
  // One digit (numbers 2 to 9), two digits (10 to 99), three or more (from 100).
  const std::int32_t rr = r.value;
  LabelPlace place{7, 10, 3, 4, 6, 5};
  canvas.setFontSize(scale.ofRatio(std::int64_t{rr} * 6, 5));
  if (number >= 10 && number <= 99) canvas.setFontSize(scale.ofRatio(rr, 1)), place.numSize = 1, place.denSize = 1;
  if (number >= 100) canvas.setFontSize(scale.ofRatio(std::int64_t{rr} * 7, 10)), place.numSize = 7, place.denSize = 10;
  writeLabel(canvas, scale, cx, cy, r, place, colour, std::to_string(number), rr > 4);
}

}  // namespace goldspiral
