// Fuzzes reading an animation back from an animated PNG or a GIF: any bytes, walked chunk by
// chunk or block by block. An animation that is found writes and reads back the same; nothing
// else may happen but finding none.
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "motion/video_recipe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace goldspiral;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const std::optional<AnimatedRecipe> found = readImageAnimation(in);
  if (found) {
    const auto again = parseAnimationText(animationText(found->start, found->animation));
    if (!again || again->start != found->start || again->animation != found->animation) std::abort();
  }
  return 0;
}
