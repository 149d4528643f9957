// Reading the drawing parameters from the fields' texts.
#include "drawing/parameters.h"

#include <array>

#include "drawing/drawing_errors.h"
#include "drawing/field_conversion.h"
#include "drawing/picture_geometry.h"

namespace goldspiral {

DrawingParameters readParameters(const FieldTexts& texts, bool numbered) {
  std::array<std::int32_t, fieldCount> values{};
  for (const FieldInfo& info : fieldTable) {
    try {
      // Fields are converted one at a time in table order, so the first bad text in that order is
      // the one reported.
      values[indexOf(info.field)] = convertField(texts[info.field]);
    } catch (ConversionError& e) {
      // The exception is caught by reference and rethrown with a bare throw, so the very object
      // that is thrown on carries the field.
      e.field = info.field;
      throw;
    }
  }
  const auto value = [&](Field field) { return values[indexOf(field)]; };

  DrawingParameters p;
  p.x0 = value(Field::X0);
  p.y0 = value(Field::Y0);
  p.radius = value(Field::Radius);
  p.circleColour = packColour(value(Field::CircleRed), value(Field::CircleGreen), value(Field::CircleBlue));
  p.count = value(Field::Count);
  p.ratioField = value(Field::Ratio);
  p.numberColour = packColour(value(Field::NumberRed), value(Field::NumberGreen), value(Field::NumberBlue));
  p.backgroundColour =
      packColour(value(Field::BackgroundRed), value(Field::BackgroundGreen), value(Field::BackgroundBlue));
  p.numbered = numbered;
  // This check runs only after every field has converted, so a bad text in a later field is
  // reported instead; a zero or negative count passes here.
  if (p.count > maxCircles) throw TooManyCirclesError();
  return p;
}

}  // namespace goldspiral
