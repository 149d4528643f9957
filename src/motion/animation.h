// An animation of the drawing: which fields change over its frames, how many frames, how fast,
// and how long the last one stays. Every frame is the still drawing of its own recipe.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "drawing/fields.h"
#include "errors/user_error.h"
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

// An animation that cannot be made from its recipe: a range that is no range, a count out of
// reach. The message says why.
class AnimationError : public UserError {
 public:
  using UserError::UserError;
};

// "count" or "FIELD=FROM..TO", FIELD a recipe entry's name ("x0", "ratio", "color.red" …) and
// FROM, TO read like the field's text; nothing where the text is neither.
std::optional<Animation> parseAnimate(const std::string& text);
// The name a sweep of the field is written with.
std::string fieldEntryName(Field field);

// One frame's recipe: the start's texts, with each changing field written in decimal. Throws
// AnimationError where a text of the start (or the target) is no integer the drawing takes.
class FramePlan {
 public:
  FramePlan(const Recipe& start, const Animation& animation);
  int frames() const { return frames_; }               // drawn frames
  int heldFrames() const { return heldFrames_; }       // copies of the last after them
  int totalFrames() const { return frames_ + heldFrames_; }
  Recipe recipe(int frame) const;  // frame 0 … frames() - 1

 private:
  struct Change {
    Field field;
    std::int32_t from, to;
  };
  Recipe start_;
  Animation animation_;
  std::vector<Change> changes_;
  int frames_ = 1;
  int heldFrames_ = 0;
};

// The animation written as the lines of the text a video carries: the start's recipe entries,
// "animate=…", a tween's target entries prefixed "to.", "frames=", "fps=" and "hold=" (in
// milliseconds).
std::string animationText(const Recipe& start, const Animation& animation);
struct AnimatedRecipe {
  Recipe start;
  Animation animation;
};
std::optional<AnimatedRecipe> parseAnimationText(const std::string& text);
// The first line of that text.
inline constexpr const char* animationTextHeading = "goldspiral animation";

}  // namespace goldspiral
