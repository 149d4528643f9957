// A picture's recipe: the fourteen field texts and the numbering choice it is drawn from, as
// the window's fields hold them and every file goldspiral writes carries them.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "drawing/fields.h"
#include "drawing/style.h"

namespace goldspiral {

struct Recipe {
  FieldTexts fields;
  bool numbered = true;
  Style style;  // the window's look unless a file or an option says otherwise
  bool operator==(const Recipe&) const = default;
};

// The recipe's entries, each a name and its text: one per field ("x0", "color.red" …),
// "numbers" ("on" or "off"), and the style's where it is not the default ("style.edges" …).
std::vector<std::pair<std::string, std::string>> recipeEntries(const Recipe& recipe);
// The entries read back; nothing unless every field and the choice are there.
std::optional<Recipe> recipeFromEntries(const std::vector<std::pair<std::string, std::string>>& entries);

// Why a file's bytes give no recipe ("truncated: …", "too large: …", a value that is no field's);
// "no recipe" where they simply hold none.
class RecipeRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
inline constexpr const char* noRecipe = "no recipe";

// The recipe of the entries, or why they are none: a field missing, or a choice that is not on
// or off.
Recipe recipeOfEntries(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace goldspiral
