// The text a video keeps its animation in: "goldspiral animation", then one "name=value" line
// each for the start's recipe entries, "animate=…", a tween's target entries prefixed "to.",
// "frames=", "fps=" and "hold=" (in milliseconds). WebM and MP4 carry it as the container tag
// "goldspiral"; an animated PNG as a tEXt chunk "goldspiral:animation" after its header, and a
// GIF as a comment extension after its colour table.
#pragma once

#include <optional>
#include <string>

#include "drawing/animation.h"
#include "drawing/recipe.h"

namespace goldspiral {

inline constexpr const char* animationTextHeading = "goldspiral animation";
inline constexpr const char* animationTag = "goldspiral";
inline constexpr const char* animationPngKeyword = "goldspiral:animation";

std::string animationText(const Recipe& start, const Animation& animation);

struct AnimatedRecipe {
  Recipe start;
  Animation animation;
};
// The animation of such a text; throws RecipeRefused saying why where the text is none, or
// names no animation that can be made.
AnimatedRecipe animationOfText(const std::string& text);
// The same, nothing where there is none.
std::optional<AnimatedRecipe> parseAnimationText(const std::string& text);

}  // namespace goldspiral
