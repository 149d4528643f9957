// The frames of an animation: each frame's recipe, and why an animation cannot be made.
#pragma once

#include <cstdint>
#include <vector>

#include "drawing/animation.h"
#include "drawing/fields.h"
#include "drawing/recipe.h"
#include "errors/user_error.h"

namespace goldspiral {

// An animation that cannot be made from its recipe: a range that is no range, a count out of
// reach. The message says why.
class AnimationError : public UserError {
 public:
  using UserError::UserError;
};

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

}  // namespace goldspiral
