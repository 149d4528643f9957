// The spiral drawing, in the order one press of "draw" runs it.
#include "drawing/spiral.h"

#include <cmath>

#include "drawing/golden_angle.h"
#include "drawing/numbering.h"
#include "drawing/picture_geometry.h"
#include "drawing/rounding.h"

namespace goldspiral {
namespace {

// The pixel of a coordinate relative to the picture's centre, and what rounding took off it.
Rounded toPixel(double v) {
  const std::int64_t n = roundHalfEven(v);
  return {add32(low32(n), pictureCentre), static_cast<long double>(v) - static_cast<long double>(n)};
}

// A radius rounded, and what rounding took off it.
Rounded toRadius(double v) {
  const std::int64_t n = roundHalfEven(v);
  return {low32(n), static_cast<long double>(v) - static_cast<long double>(n)};
}

void circle(Canvas& canvas, const DrawingScale& scale, Rounded cx, Rounded cy, Rounded r) {
  const auto less = [](Rounded a, Rounded b) { return Rounded{sub32(a.value, b.value), a.rest - b.rest}; };
  const auto more = [](Rounded a, Rounded b) { return Rounded{add32(a.value, b.value), a.rest + b.rest}; };
  const std::int32_t x1 = scale(less(cx, r)), y1 = scale(less(cy, r)), x2 = scale(more(cx, r)), y2 = scale(more(cy, r));
  // The box (x1, y1) … (x2, y2) covers the pixels x1 … x2 - 2, so the circle it stands for has
  // its centre half a pixel up and left of the exact point and a radius half a pixel less.
  const long double exactX = scale.exact(cx) - 0.5L, exactY = scale.exact(cy) - 0.5L;
  const long double exactR = scale.exact(r) - 0.5L;
  const auto middle = [](std::int32_t a, std::int32_t b) { return (static_cast<long double>(a) + b - 1) / 2; };
  const auto halfWidth = [](std::int32_t a, std::int32_t b) { return (std::abs(static_cast<long double>(b) - a) - 1) / 2; };
  canvas.setExactPlace({static_cast<float>(exactX - middle(x1, x2)), static_cast<float>(exactY - middle(y1, y2)),
                        static_cast<float>(exactR - halfWidth(x1, x2))});
  canvas.ellipse(x1, y1, x2, y2);
  canvas.setExactPlace({});
}

}  // namespace

void drawSpiral(const DrawingParameters& p, Canvas& canvas, const CaptionSink& setCaption, const DrawingScale& scale) {
  double x = p.x0;
  double y = p.y0;
  const auto ratio = static_cast<double>(static_cast<long double>(p.ratioField) / 100000.0L);

  // Shapes are filled without an outline; the background covers exactly the picture. A style
  // without a background leaves it clear: the outputs that can hold it show nothing there.
  canvas.setPenStyle(PenStyle::Clear);
  canvas.setBrushColour(p.backgroundColour);
  if (p.style.background == Backgrounds::None) canvas.setBrushStyle(BrushStyle::Clear);
  canvas.rectangle(0, 0, scale.backgroundCorner(), scale.backgroundCorner());

  // Each circle's colour and its number's come from the style: the fields' own by default.
  const ChainColours colours(p.style, p.circleColour, p.numberColour, p.count);
  Colour colour = colours.circle(1);
  canvas.setBrushColour(colour);
  Rounded cx = toPixel(x), cy = toPixel(y);
  circle(canvas, scale, cx, cy, {p.radius, 0});
  if (p.numbered) labelFirstCircle(canvas, scale, cx, cy, p.radius, colours.number(colour));

  double radius = p.radius;
  const double theta = goldenAngle();
  setCaption(angleCaption(theta));

  // Each step turns the point by theta (counter-clockwise on screen, y growing downwards)
  // and scales it by the ratio, in extended precision from the old point.
  const long double cosTheta = std::cos(static_cast<long double>(theta));
  const long double sinTheta = std::sin(static_cast<long double>(theta));
  for (std::int32_t i = 0; i + 2 <= p.count; ++i) {
    colour = colours.circle(i + 2);
    canvas.setBrushColour(colour);  // solid again after a label's clear brush
    const auto nextX = static_cast<double>((cosTheta * x + sinTheta * y) * ratio);
    const auto nextY = static_cast<double>((cosTheta * y - sinTheta * x) * ratio);
    x = nextX;
    y = nextY;
    cx = toPixel(x);
    cy = toPixel(y);
    radius = static_cast<double>(static_cast<long double>(radius) * ratio);
    const Rounded rr = toRadius(radius);
    circle(canvas, scale, cx, cy, rr);
    if (p.numbered) labelCircle(canvas, scale, i + 2, cx, cy, rr, colours.number(colour));
  }
}

}  // namespace goldspiral
