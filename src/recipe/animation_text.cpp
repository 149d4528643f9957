// The animation's text, written and read back.
#include "recipe/animation_text.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "errors/shown_text.h"

namespace goldspiral {

// Writes a start recipe and its animation as the heading line plus name=value lines, and reads
// such text back. animationOfText sorts each line into start entries, "to." target entries or the
// four animation fields, builds the recipes, then checks animate and the three numbers, throwing
// RecipeRefused with a reason. parseAnimationText turns that refusal into an empty optional.
std::string animationText(const Recipe& start, const Animation& animation) {
  std::string text = std::string(animationTextHeading) + "\n";
  for (const auto& [name, value] : recipeEntries(start)) text += name + "=" + value + "\n";
  switch (animation.kind) {
    case Animation::Kind::Growth:
      text += "animate=count\n";
      break;
    case Animation::Kind::Sweep:
      // The value carries the field name and both ends, for example "animate=F=0..10"; the reader
      // splits only at the first '=', so parseAnimate receives "F=0..10".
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

AnimatedRecipe animationOfText(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != animationTextHeading) throw RecipeRefused("its text is no goldspiral animation's");
  std::vector<std::pair<std::string, std::string>> start, target;
  std::map<std::string, std::string> rest;
  while (std::getline(in, line)) {
    // Only the first '=' splits the line, so a value may itself contain '='.
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) throw RecipeRefused("the animation's line '" + shownValue(line) + "' has no '='");
    std::string name = line.substr(0, equals), value = line.substr(equals + 1);
    // A prefix test: "to.x=3" becomes the target entry x=3.
    if (name.rfind("to.", 0) == 0) target.emplace_back(name.substr(3), value);
    else if (name == "animate" || name == "frames" || name == "fps" || name == "hold") rest[name] = value;
    else start.emplace_back(name, value);
  }
  // The start recipe is built before the animation fields are checked, so a bad start entry is
  // reported first.
  AnimatedRecipe result{recipeOfEntries(start), {}};
  for (const char* name : {"animate", "frames", "fps", "hold"})
    if (rest.count(name) == 0) throw RecipeRefused(std::string("the animation has no ") + name);
  Animation& animation = result.animation;
  // Target entries are used only for a tween; for any other kind they are read and dropped.
  if (rest["animate"] == "to") {
    Recipe targetRecipe;
    try {
      targetRecipe = recipeOfEntries(target);
    } catch (const RecipeRefused& e) {
      throw RecipeRefused(std::string("the tween's target: ") + e.what());
    }
    animation.kind = Animation::Kind::Tween;
    animation.target = targetRecipe;
  } else if (const auto parsed = parseAnimate(rest["animate"])) {
    animation = *parsed;
  } else {
    throw RecipeRefused("animate is '" + shownValue(rest["animate"]) + "', no animation");
  }
  const auto number = [&](const char* name, int first, int last) {
    const std::string& value = rest[name];
    char* end = nullptr;
    const long v = std::strtol(value.c_str(), &end, 10);
    // strtol leaves end at the first unread character, so "12x" fails on 'x'. An empty value is
    // refused explicitly because strtol would read it as 0.
    if (value.empty() || *end != '\0' || v < first || v > last)
      throw RecipeRefused(std::string(name) + " is '" + shownValue(value) + "', not a whole number from " +
                          std::to_string(first) + " to " + std::to_string(last));
    return static_cast<int>(v);
  };
  animation.frames = number("frames", 0, Animation::maxFrames);
  animation.fps = number("fps", 1, Animation::maxFps);
  animation.holdMilliseconds = number("hold", 0, Animation::maxHoldSeconds * 1000);
  return result;
}

std::optional<AnimatedRecipe> parseAnimationText(const std::string& text) {
  try {
    return animationOfText(text);
  } catch (const RecipeRefused&) {
    return std::nullopt;
  }
}

}  // namespace goldspiral
