// The spiral drawing, in the order one press of "draw" runs it.
#include "drawing/spiral.h"

#include <cmath>

#include "drawing/golden_angle.h"
#include "drawing/numbering.h"
#include "drawing/picture_geometry.h"
#include "drawing/rounding.h"

namespace goldspiral {
namespace {

// The pixel of a coordinate relative to the picture's centre.
std::int32_t toPixel(double v) { return add32(low32(roundHalfEven(v)), pictureCentre); }

void circle(Canvas& canvas, std::int32_t cx, std::int32_t cy, std::int32_t r) {
  canvas.ellipse(sub32(cx, r), sub32(cy, r), add32(cx, r), add32(cy, r));
}

}  // namespace

void drawSpiral(const DrawingParameters& p, Canvas& canvas, const CaptionSink& setCaption) {
  double x = p.x0;
  double y = p.y0;
  const auto ratio = static_cast<double>(static_cast<long double>(p.ratioField) / 100000.0L);

  // Shapes are filled without an outline; the background covers exactly the picture.
  canvas.setPenStyle(PenStyle::Clear);
  canvas.setBrushColour(p.backgroundColour);
  canvas.rectangle(0, 0, backgroundCorner, backgroundCorner);

  canvas.setBrushColour(p.circleColour);
  std::int32_t cx = toPixel(x), cy = toPixel(y);
  circle(canvas, cx, cy, p.radius);
  if (p.numbered) labelFirstCircle(canvas, cx, cy, p.radius, p.numberColour);

  double radius = p.radius;
  const double theta = goldenAngle();
  setCaption(angleCaption(theta));

  // Each step turns the point by theta (counter-clockwise on screen, y growing downwards)
  // and scales it by the ratio, in extended precision from the old point.
  const long double cosTheta = std::cos(static_cast<long double>(theta));
  const long double sinTheta = std::sin(static_cast<long double>(theta));
  for (std::int32_t i = 0; i + 2 <= p.count; ++i) {
    canvas.setBrushColour(p.circleColour);  // solid again after a label's clear brush
    const auto nextX = static_cast<double>((cosTheta * x + sinTheta * y) * ratio);
    const auto nextY = static_cast<double>((cosTheta * y - sinTheta * x) * ratio);
    x = nextX;
    y = nextY;
    cx = toPixel(x);
    cy = toPixel(y);
    radius = static_cast<double>(static_cast<long double>(radius) * ratio);
    const std::int32_t rr = low32(roundHalfEven(radius));
    circle(canvas, cx, cy, rr);
    if (p.numbered) labelCircle(canvas, i + 2, cx, cy, rr, p.numberColour);
  }
}

}  // namespace goldspiral
