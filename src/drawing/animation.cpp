// An animation's "--animate" text.
#include "drawing/animation.h"

#include "drawing/field_conversion.h"

namespace goldspiral {
namespace {

// A name must match a table entry's text exactly. An unknown name gives nothing.
std::optional<Field> fieldNamed(const std::string& name) {
  for (const FieldInfo& info : fieldTable)
    if (name == info.entry) return info.field;
  return std::nullopt;
}

}  // namespace

// "count" gives a default Animation. Otherwise, "F=1..2" gives the field named F, the text "1" to
// parse as from, and "2" as to. Any part that does not parse, or a missing '=' or "..", gives
// nothing.
std::optional<Animation> parseAnimate(const std::string& text) {
  Animation animation;
  if (text == "count") return animation;
  const std::size_t equals = text.find('=');
  // The ".." is looked for from the '=', so only dots after the '=' split from and to.
  const std::size_t dots = text.find("..", equals == std::string::npos ? 0 : equals);
  if (equals == std::string::npos || dots == std::string::npos) return std::nullopt;
  const auto field = fieldNamed(text.substr(0, equals));
  const auto from = parseField(text.substr(equals + 1, dots - equals - 1));
  const auto to = parseField(text.substr(dots + 2));
  if (!field || !from || !to) return std::nullopt;
  animation.kind = Animation::Kind::Sweep;
  animation.field = *field;
  animation.from = *from;
  animation.to = *to;
  return animation;
}

}  // namespace goldspiral
