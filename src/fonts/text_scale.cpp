// Pixel sizes of text from point sizes.
#include "fonts/text_scale.h"

namespace goldspiral {
namespace {

// num / den rounded half away from zero, for num >= 0 and den > 0.
std::int64_t roundHalfUp(std::int64_t num, std::int64_t den) { return (2 * num + den) / (2 * den); }

}  // namespace

TextScale textScale(std::int32_t points, const FontFace& face) {
  const std::int64_t size = points == 0 ? defaultFontPoints : points;
  const std::int64_t height = roundHalfUp((size < 0 ? -size : size) * pixelsPerInch, 72);
  const std::int64_t cellUnits = face.cellAscent() + face.cellDescent();
  const std::int64_t ppem = size > 0 ? height : roundHalfUp(height * face.unitsPerEm(), cellUnits);
  return {ppem, roundHalfUp(ppem * face.cellAscent(), face.unitsPerEm()),
          roundHalfUp(ppem * face.cellDescent(), face.unitsPerEm())};
}

}  // namespace goldspiral
