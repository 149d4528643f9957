// The frames of an animation.
#include "motion/animation.h"

#include "drawing/field_conversion.h"
#include "errors/shown_text.h"

namespace goldspiral {
namespace {

// Parses the field's text as an integer, or throws an AnimationError naming whose text it is (the
// `whose` prefix), the field and the text as shown.
std::int32_t valueOf(const Recipe& recipe, Field field, const char* whose) {
  const auto value = parseField(recipe.fields[field]);
  if (!value)
    throw AnimationError(std::string(whose) + " " + fieldEntryName(field) + " '" + shownValue(recipe.fields[field]) +
                         "' は整数ではありません (not an integer)");
  return *value;
}

// from + (to - from) * step / steps, the change rounded half away from zero (so a sweep back
// passes the same values): the first frame is from, the last to, and the ones between evenly
// spread.
std::int32_t between(std::int32_t from, std::int32_t to, int step, int steps) {
  // steps is 0 only for a one-frame plan, whose single frame is then the target.
  if (steps == 0) return to;
  const std::int64_t num = (static_cast<std::int64_t>(to) - from) * step;
  // Integer division truncates toward zero, so adding or subtracting steps/2 first rounds halves
  // away from zero; 0→10 in 3 steps gives 3 at step 1, and 10→0 gives 3 at step 2.
  const std::int64_t rounded = (num >= 0 ? num + steps / 2 : num - steps / 2) / steps;
  return static_cast<std::int32_t>(from + rounded);
}

}  // namespace

FramePlan::FramePlan(const Recipe& start, const Animation& animation) : start_(start), animation_(animation) {
  int natural = Animation::defaultFrames;
  switch (animation.kind) {
    case Animation::Kind::Growth: {
      // A growth counts from 1 circle up to n, by default one frame per count.
      const std::int32_t n = valueOf(start, Field::Count, "n=");
      if (n < 1)
        throw AnimationError("a growth of the count: n= " + std::to_string(n) + " has no circles to grow (it takes 1 or more)");
      changes_.push_back({Field::Count, 1, n});
      natural = n;
      break;
    }
    case Animation::Kind::Sweep:
      changes_.push_back({animation.field, animation.from, animation.to});
      break;
    case Animation::Kind::Tween:
      // Every field of the table is read from both recipes, so a non-integer in either throws;
      // only fields that differ change.
      for (const FieldInfo& info : fieldTable) {
        const std::int32_t from = valueOf(start, info.field, "the start's");
        const std::int32_t to = valueOf(animation.target, info.field, "the target's");
        if (from != to) changes_.push_back({info.field, from, to});
      }
      break;
  }
  // A frame count of zero or less takes the kind's natural count.
  frames_ = animation.frames > 0 ? animation.frames : natural;
  if (frames_ > Animation::maxFrames)
    throw AnimationError(std::to_string(frames_) + " frames are too many (at most " +
                         std::to_string(Animation::maxFrames) + "): give fewer frames");
  // Hold time in frames, rounded to nearest: 1500 ms at 25 fps gives (37500 + 500) / 1000 = 38.
  heldFrames_ = static_cast<int>((static_cast<std::int64_t>(animation.holdMilliseconds) * animation.fps + 500) / 1000);
}

Recipe FramePlan::recipe(int frame) const {
  Recipe recipe = start_;
  // Stepping over frames_ - 1 intervals makes frame 0 each change's from and the last frame its
  // to.
  for (const Change& change : changes_)
    recipe.fields[change.field] = std::to_string(between(change.from, change.to, frame, frames_ - 1));
  // A tween's numbering changes at the middle frame.
  if (animation_.kind == Animation::Kind::Tween && 2 * frame >= frames_ - 1) recipe.numbered = animation_.target.numbered;
  return recipe;
}

}  // namespace goldspiral
