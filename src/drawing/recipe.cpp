// A recipe as its entries, and back.
#include "drawing/recipe.h"

#include <map>

#include "drawing/style_text.h"
#include "errors/shown_text.h"

namespace goldspiral {

std::vector<std::pair<std::string, std::string>> recipeEntries(const Recipe& recipe) {
  std::vector<std::pair<std::string, std::string>> entries;
  // The order is fixed: the fields in table order, then "numbers", then the style's entries.
  for (const FieldInfo& info : fieldTable) entries.emplace_back(std::string(info.entry), recipe.fields[info.field]);
  entries.emplace_back("numbers", recipe.numbered ? "on" : "off");
  for (auto& entry : styleEntries(recipe.style)) entries.push_back(std::move(entry));
  return entries;
}

Recipe recipeOfEntries(const std::vector<std::pair<std::string, std::string>>& entries) {
  // An empty list means the bytes held no recipe at all, not that a field is missing.
  if (entries.empty()) throw RecipeRefused(noRecipe);
  // Entries are looked up by name; names that are neither a field nor "numbers" matter only to
  // styleOfEntries.
  const std::map<std::string, std::string> byName(entries.begin(), entries.end());
  Recipe recipe;
  for (const FieldInfo& info : fieldTable) {
    const auto entry = byName.find(std::string(info.entry));
    if (entry == byName.end()) throw RecipeRefused("the recipe has no " + std::string(info.entry));
    recipe.fields[info.field] = entry->second;
  }
  const auto numbers = byName.find("numbers");
  if (numbers == byName.end()) throw RecipeRefused("the recipe has no numbers");
  // Only the exact texts "on" and "off" are accepted; case and blanks count.
  if (numbers->second != "on" && numbers->second != "off")
    throw RecipeRefused("numbers is '" + shownValue(numbers->second) + "', not on or off");
  recipe.numbered = numbers->second == "on";
  try {
    recipe.style = styleOfEntries(byName);
  } catch (const std::invalid_argument& e) {
    // The style's invalid_argument becomes RecipeRefused, so recipeFromEntries turns it into
    // nothing as well.
    throw RecipeRefused(e.what());
  }
  return recipe;
}

std::optional<Recipe> recipeFromEntries(const std::vector<std::pair<std::string, std::string>>& entries) {
  try {
    return recipeOfEntries(entries);
  } catch (const RecipeRefused&) {
    return std::nullopt;
  }
}

}  // namespace goldspiral
