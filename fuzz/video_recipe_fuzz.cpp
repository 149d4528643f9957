// Fuzzes reading an animation back from a video: any bytes, as a WebM (its EBML elements walked),
// an MP4 (its boxes), a GIF (its blocks) or an animated PNG (its chunks), or any other kind the
// first bytes name. An animation that is found writes and reads back the same; the same bytes
// given a few at a time read the same; nothing else may happen but a refusal.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "recipe/animation_text.h"
#include "recipe/recipe_text.h"

namespace {

std::optional<goldspiral::FoundRecipe> found(goldspiral::RecipeInput& input) {
  try {
    return goldspiral::readRecipeOrAnimation(input);
  } catch (const goldspiral::RecipeRefused&) {
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace goldspiral;
  RecipeInput whole({data, size});
  const std::optional<FoundRecipe> first = found(whole);
  if (first && first->animation) {
    const auto again = parseAnimationText(animationText(first->recipe, *first->animation));
    if (!again || again->start != first->recipe || again->animation != *first->animation) std::abort();
  }

  // Pieces of 1 to 8 bytes, as a slow pipe would give them.
  std::size_t at = 0;
  RecipeInput pieces([&](std::uint8_t* into, std::size_t most) {
    const std::size_t piece = std::min({most, size - at, std::size_t{1} + (at * 7 + size) % 8});
    std::memcpy(into, data + at, piece);
    at += piece;
    return piece;
  });
  const std::optional<FoundRecipe> second = found(pieces);
  if (first.has_value() != second.has_value()) std::abort();
  if (first && (first->recipe != second->recipe || first->animation != second->animation)) std::abort();
  return 0;
}
