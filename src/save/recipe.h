// A picture's recipe: the fourteen field texts and the numbering choice it was drawn from, as
// PNG text chunks and SVG metadata carry them, and as the renderer's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "drawing/fields.h"
#include "errors/user_error.h"

namespace goldspiral {

struct Recipe {
  FieldTexts fields;
  bool numbered = true;
  bool operator==(const Recipe&) const = default;
};

// The recipe's entries, each a name and its text: one per field ("x0", "color.red" …) and
// "numbers" ("on" or "off").
std::vector<std::pair<std::string, std::string>> recipeEntries(const Recipe& recipe);
// The entries read back; nothing unless every field and the choice are there.
std::optional<Recipe> recipeFromEntries(const std::vector<std::pair<std::string, std::string>>& entries);

// The renderer's command line that draws the recipe, each text quoted for a POSIX shell.
std::string recipeCommandLine(const Recipe& recipe);

// The namespace of the SVG metadata element, and the prefix of the PNG text keywords.
inline constexpr const char* recipeNamespace = "urn:goldspiral:recipe";
inline constexpr const char* recipeKeywordPrefix = "goldspiral:";

// The SVG metadata element that carries the recipe.
std::string recipeSvgMetadata(const Recipe& recipe);

// A file that holds no recipe: not a picture goldspiral wrote, or damaged.
class RecipeError : public UserError {
 public:
  explicit RecipeError(const std::string& path)
      : UserError(path + " には goldspiral の図の値がありません (no goldspiral recipe in this file)") {}
};

// The recipe of a PNG or SVG file's bytes (told apart by their first bytes), if it has one.
std::optional<Recipe> readRecipe(std::span<const std::uint8_t> bytes);

}  // namespace goldspiral
