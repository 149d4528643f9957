// The recipe as one line of printable ASCII, for files whose text fields are lines (a DXF
// comment, a PDF's document information): "goldspiral:recipe x0=300&y0=0&…&numbers=on", each
// name and text with every byte outside letters, digits and "-._~" written as %XX.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "recipe/recipe_text.h"

namespace goldspiral {

inline constexpr std::string_view recipeLinePrefix = "goldspiral:recipe ";

std::string recipeLine(const Recipe& recipe);
// The recipe of such a line; nothing for any other text.
std::optional<Recipe> recipeFromLine(std::string_view line);

}  // namespace goldspiral
