// Fuzzes reading a recipe back from a file: any bytes, as a PNG (its chunks walked) or an SVG
// (expat), and a contact sheet's recipes from them. A recipe or sheet that is found reads back
// whole; the same bytes given a few at a time read the same; nothing else may happen but finding
// none.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "recipe/recipe_text.h"
#include "recipe/sheet_recipes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace goldspiral;
  const std::optional<Recipe> recipe = readRecipe({data, size});
  if (recipe && recipeFromEntries(recipeEntries(*recipe)) != recipe) std::abort();

  // Pieces of 1 to 8 bytes, as a slow pipe would give them.
  std::size_t at = 0;
  const auto pieces = [&](std::uint8_t* into, std::size_t most) {
    const std::size_t piece = std::min({most, size - at, std::size_t{1} + (at * 7 + size) % 8});
    std::memcpy(into, data + at, piece);
    at += piece;
    return piece;
  };
  RecipeInput input(pieces);
  std::optional<Recipe> again;
  try {
    again = readRecipe(input);
  } catch (const RecipeRefused&) {
  }
  if (again != recipe) std::abort();

  const auto sheetOf = [&](RecipeInput& from) -> std::optional<SheetRecipes> {
    try {
      return readSheet(from);
    } catch (const RecipeRefused&) {
      return std::nullopt;
    }
  };
  RecipeInput whole{std::span<const std::uint8_t>(data, size)};
  const std::optional<SheetRecipes> sheet = sheetOf(whole);
  if (sheet && sheetFromLine(sheetLine(*sheet)) != sheet) std::abort();
  at = 0;
  RecipeInput inPieces(pieces);
  if (sheetOf(inPieces) != sheet) std::abort();
  return 0;
}
