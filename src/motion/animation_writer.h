// Writing an animation as a video: the frames are drawn on one thread while the ones before are
// encoded on another, a few frames in flight between them, so memory holds a few frames at any
// length. The video is put in place whole or not at all.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "motion/animation.h"
#include "motion/video_format.h"
#include "raster/picture.h"
#include "drawing/recipe.h"

namespace goldspiral {

// Called after each encoded frame with how many of how many are done; false cancels.
using FrameProgress = std::function<bool(int done, int total)>;

// Draws and encodes every frame of the animation at size pixels a side into path, as a video of
// the format (the size within its limits: the output pipeline checks them). Returns false when
// progress cancelled it: then nothing is left behind. Throws the drawing's errors,
// AnimationError, VideoError and the file errors.
bool writeVideo(const Recipe& start, const Animation& animation, int size, VideoFormat format, const std::string& path,
                const FrameProgress& progress = {});

// The animation's frames, each painted exactly as the still drawing of its recipe; a frame whose
// drawing continues the last one's (a growth, say) is painted over it from where it left off.
class FrameSource {
 public:
  FrameSource(const FramePlan& plan, int size);
  ~FrameSource();
  FrameSource(const FrameSource&) = delete;
  FrameSource& operator=(const FrameSource&) = delete;
  // The picture of frame (0 … plan.frames() - 1), frames taken in order.
  const Picture& paint(int frame);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace goldspiral
