// The recipe of a DXF goldspiral wrote, from the comments in its header.
#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "recipe/recipe_formats.h"
#include "recipe/recipe_line.h"

namespace goldspiral {
namespace {

constexpr std::size_t wholeBlock = 1 << 16;

// The recipe of a DXF's bytes, from its comments, if it has one.
std::optional<Recipe> recipeInDxf(std::span<const std::uint8_t> bytes) {
  // Group code and value alternate line by line; the recipe is the value of a 999 comment.
  const std::string_view dxf(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const auto trimmed = [](std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
  };
  std::size_t at = 0;
  while (at < dxf.size()) {
    const std::size_t codeEnd = std::min(dxf.find('\n', at), dxf.size());
    const std::string_view code = trimmed(dxf.substr(at, codeEnd - at));
    if (codeEnd >= dxf.size()) break;
    const std::size_t valueEnd = std::min(dxf.find('\n', codeEnd + 1), dxf.size());
    std::string_view value = dxf.substr(codeEnd + 1, valueEnd - codeEnd - 1);
    while (!value.empty() && value.back() == '\r') value.remove_suffix(1);
    if (code == "999")
      if (auto recipe = recipeFromLine(value)) return recipe;
    if (code == "2" && trimmed(value) == "ENTITIES") break;  // comments come before the drawing
    at = valueEnd + 1;
  }
  return std::nullopt;
}

}  // namespace

bool looksLikeDxf(std::span<const std::uint8_t> bytes) {
  std::string_view first(reinterpret_cast<const char*>(bytes.data()), std::min<std::size_t>(bytes.size(), 16));
  first = first.substr(0, first.find('\n'));
  while (!first.empty() && (first.back() == '\r' || first.back() == ' ')) first.remove_suffix(1);
  while (!first.empty() && first.front() == ' ') first.remove_prefix(1);
  return first == "0" || first == "999";
}

// A DXF keeps its comments in its header, before the drawing: it is read as far as its
// ENTITIES section, however long the drawing after it, and no further than the prefix every
// reader keeps to.
Recipe readDxfRecipe(RecipeInput& input) {
  static constexpr std::string_view drawingStarts = "ENTITIES";
  std::vector<std::uint8_t> bytes;
  while (bytes.size() < maxRecipePrefix) {
    const std::size_t had = bytes.size();
    bytes.resize(had + wholeBlock);
    const std::size_t n = input.read(bytes.data() + had, wholeBlock);
    bytes.resize(had + n);
    if (n == 0) break;
    // The new block, and the end of the one before, where the word may have begun.
    const std::size_t from = had > drawingStarts.size() ? had - drawingStarts.size() : 0;
    const std::string_view read(reinterpret_cast<const char*>(bytes.data()) + from, bytes.size() - from);
    if (read.find(drawingStarts) != std::string_view::npos) break;
  }
  if (auto recipe = recipeInDxf(bytes)) return *recipe;
  throw RecipeRefused(noRecipe);
}

}  // namespace goldspiral
