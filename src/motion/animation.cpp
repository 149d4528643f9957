// The frames of an animation, and the text a video keeps it in.
#include "motion/animation.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include "drawing/field_conversion.h"

namespace goldspiral {
namespace {

// A field by its recipe entry's name.
std::optional<Field> fieldNamed(const std::string& name) {
  for (const FieldInfo& info : fieldTable)
    if (name == info.entry) return info.field;
  return std::nullopt;
}

std::int32_t valueOf(const Recipe& recipe, Field field, const char* whose) {
  const auto value = parseField(recipe.fields[field]);
  if (!value)
    throw AnimationError(std::string(whose) + " " + fieldEntryName(field) + " '" + recipe.fields[field] +
                         "' は整数ではありません (not an integer)");
  return *value;
}

// from + (to - from) * step / steps, the change rounded half away from zero (so a sweep back
// passes the same values): the first frame is from, the last to, and the ones between evenly
// spread.
std::int32_t between(std::int32_t from, std::int32_t to, int step, int steps) {
  if (steps == 0) return to;
  const std::int64_t num = (static_cast<std::int64_t>(to) - from) * step;
  const std::int64_t rounded = (num >= 0 ? num + steps / 2 : num - steps / 2) / steps;
  return static_cast<std::int32_t>(from + rounded);
}

}  // namespace

std::string fieldEntryName(Field field) { return infoOf(field).entry; }

std::optional<Animation> parseAnimate(const std::string& text) {
  Animation animation;
  if (text == "count") return animation;
  const std::size_t equals = text.find('=');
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

FramePlan::FramePlan(const Recipe& start, const Animation& animation) : start_(start), animation_(animation) {
  int natural = Animation::defaultFrames;
  switch (animation.kind) {
    case Animation::Kind::Growth: {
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
      for (const FieldInfo& info : fieldTable) {
        const std::int32_t from = valueOf(start, info.field, "the start's");
        const std::int32_t to = valueOf(animation.target, info.field, "the target's");
        if (from != to) changes_.push_back({info.field, from, to});
      }
      break;
  }
  frames_ = animation.frames > 0 ? animation.frames : natural;
  if (frames_ > Animation::maxFrames)
    throw AnimationError(std::to_string(frames_) + " frames are too many (at most " +
                         std::to_string(Animation::maxFrames) + "): give fewer frames");
  heldFrames_ = static_cast<int>((static_cast<std::int64_t>(animation.holdMilliseconds) * animation.fps + 500) / 1000);
}

Recipe FramePlan::recipe(int frame) const {
  Recipe recipe = start_;
  for (const Change& change : changes_)
    recipe.fields[change.field] = std::to_string(between(change.from, change.to, frame, frames_ - 1));
  // A tween's numbering changes at the middle frame.
  if (animation_.kind == Animation::Kind::Tween && 2 * frame >= frames_ - 1) recipe.numbered = animation_.target.numbered;
  return recipe;
}

std::string animationText(const Recipe& start, const Animation& animation) {
  std::string text = std::string(animationTextHeading) + "\n";
  for (const auto& [name, value] : recipeEntries(start)) text += name + "=" + value + "\n";
  switch (animation.kind) {
    case Animation::Kind::Growth:
      text += "animate=count\n";
      break;
    case Animation::Kind::Sweep:
      text += "animate=" + fieldEntryName(animation.field) + "=" + std::to_string(animation.from) + ".." +
              std::to_string(animation.to) + "\n";
      break;
    case Animation::Kind::Tween:
      text += "animate=to\n";
      for (const auto& [name, value] : recipeEntries(animation.target)) text += "to." + name + "=" + value + "\n";
      break;
  }
  text += "frames=" + std::to_string(animation.frames) + "\n";
  text += "fps=" + std::to_string(animation.fps) + "\n";
  text += "hold=" + std::to_string(animation.holdMilliseconds) + "\n";
  return text;
}

std::optional<AnimatedRecipe> parseAnimationText(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != animationTextHeading) return std::nullopt;
  std::vector<std::pair<std::string, std::string>> start, target;
  std::map<std::string, std::string> rest;
  while (std::getline(in, line)) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return std::nullopt;
    std::string name = line.substr(0, equals), value = line.substr(equals + 1);
    if (name.rfind("to.", 0) == 0) target.emplace_back(name.substr(3), value);
    else if (name == "animate" || name == "frames" || name == "fps" || name == "hold") rest[name] = value;
    else start.emplace_back(name, value);
  }
  const auto startRecipe = recipeFromEntries(start);
  if (!startRecipe || rest.size() != 4) return std::nullopt;
  AnimatedRecipe result{*startRecipe, {}};
  Animation& animation = result.animation;
  if (rest["animate"] == "to") {
    const auto targetRecipe = recipeFromEntries(target);
    if (!targetRecipe) return std::nullopt;
    animation.kind = Animation::Kind::Tween;
    animation.target = *targetRecipe;
  } else if (const auto parsed = parseAnimate(rest["animate"])) {
    animation = *parsed;
  } else {
    return std::nullopt;
  }
  const auto number = [&](const char* name, int first, int last) -> std::optional<int> {
    const std::string& value = rest[name];
    char* end = nullptr;
    const long v = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || v < first || v > last) return std::nullopt;
    return static_cast<int>(v);
  };
  const auto frames = number("frames", 0, Animation::maxFrames);
  const auto fps = number("fps", 1, Animation::maxFps);
  const auto hold = number("hold", 0, Animation::maxHoldSeconds * 1000);
  if (!frames || !fps || !hold) return std::nullopt;
  animation.frames = *frames;
  animation.fps = *fps;
  animation.holdMilliseconds = *hold;
  return result;
}

}  // namespace goldspiral
