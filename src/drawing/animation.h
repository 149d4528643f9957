// An animation of the drawing as a value: which fields change over its frames, how many frames,
// how fast, and how long the last one stays. Every frame is the still drawing of its own recipe.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "drawing/fields.h"
#include "drawing/recipe.h"

namespace goldspiral {

struct Animation {
  enum class Kind {
    Growth,  // the count from 1 to the recipe's n
    Sweep,   // one field from `from` to `to`
    Tween,   // every field from the recipe to `target`'s
  };
  Kind kind = Kind::Growth;
  Field field = Field::Count;  // a sweep's field
  std::int32_t from = 0, to = 0;
  Recipe target;  // a tween's last frame
  int frames = 0;  // 0: a growth one circle a frame, a sweep or a tween defaultFrames
  int fps = 30;
  int holdMilliseconds = 0;  // the last frame kept this long after the others
  bool operator==(const Animation&) const = default;

  static constexpr int defaultFrames = 60;
  static constexpr int maxFrames = 100000;
  static constexpr int maxFps = 240;
  static constexpr int maxHoldSeconds = 3600;
};

// "count" or "FIELD=FROM..TO", FIELD a recipe entry's name ("x0", "ratio", "color.red" …) and
// FROM, TO read like the field's text; nothing where the text is neither.
std::optional<Animation> parseAnimate(const std::string& text);
// The name a sweep of the field is written with: its recipe entry's.
inline std::string fieldEntryName(Field field) { return infoOf(field).entry; }

}  // namespace goldspiral
