// Reading the drawing parameters from the fields' texts.
#include "drawing/parameters.h"

#include "drawing/field_conversion.h"
#include "drawing/user_error.h"

namespace goldspiral {

DrawingParameters readParameters(const FieldTexts& texts, int itemIndex) {
  std::array<std::int32_t, 14> v{};
  for (std::size_t i = 0; i < texts.size(); ++i) v[i] = convertField(texts[i]);

  DrawingParameters p;
  p.x0 = v[0];
  p.y0 = v[1];
  p.radius = v[2];
  p.circleColour = packColour(v[3], v[4], v[5]);
  p.count = v[6];
  p.ratioField = v[7];
  p.numberColour = packColour(v[8], v[9], v[10]);
  p.backgroundColour = packColour(v[11], v[12], v[13]);
  p.numbered = itemIndex == 0;
  // The points of one drawing are held for at most this many circles.
  if (p.count > maxCircles) throw TooManyCirclesError("円の数（n=）は 10001 までにしてね");
  return p;
}

}  // namespace goldspiral
