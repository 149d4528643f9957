// The renderer's --video.
#include "cli/video_output.h"

#include "cli/progress_line.h"
#include "motion/animation_writer.h"

namespace goldspiral {

// Expects options.animation to be set, which the checks require for --video. Each frame count goes
// to the progress line, and the callback returns true every time.
int writeVideo(const RenderOptions& options) {
  Progress progress(options.videoPath);
  writeAnimation(options.recipe, *options.animation, options.size, options.videoPath, [&](int done, int total) {
    progress.done(done, total);
    return true;
  });
  return 0;
}

}  // namespace goldspiral
