// Fuzzes reading a recipe back from a file: any bytes, as a PNG (libpng) or an SVG (expat). A
// recipe that is found reads back whole; nothing else may happen but finding none.
#include <cstdint>
#include <cstdlib>

#include "save/recipe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace goldspiral;
  const std::optional<Recipe> recipe = readRecipe({data, size});
  if (recipe && recipeFromEntries(recipeEntries(*recipe)) != recipe) std::abort();
  return 0;
}
