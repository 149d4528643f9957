// Recipe entries and the command line.
#include "save/recipe.h"

#include <map>

#include "base/xml_text.h"
#include "errors/shown_text.h"

namespace goldspiral {
namespace {

// "--x0" -> "x0", "--color" with channel 1 -> "color.green".
std::string entryName(const FieldInfo& info) {
  // Indexed by the field's channel from 0 to 2. A negative channel adds no suffix.
  static constexpr const char* channels[] = {"red", "green", "blue"};
  // Drops the first two characters of the option, its "--".
  std::string name = std::string(info.option).substr(2);
  if (info.channel >= 0) name += std::string(".") + channels[info.channel];
  return name;
}

std::string shellQuoted(const std::string& text) {
  // Text made only of digits, signs, commas, hex letters and x is left bare. Anything else,
  // including empty text, is single-quoted, with each quote written as '\''. For example, it's
  // becomes 'it'\''s'.
  if (!text.empty() && text.find_first_not_of("0123456789+-,abcdefABCDEFx") == std::string::npos) return text;
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> recipeEntries(const Recipe& recipe) {
  std::vector<std::pair<std::string, std::string>> entries;
  // One entry per row of fieldTable in table order, then "numbers" last.
  for (const FieldInfo& info : fieldTable) entries.emplace_back(entryName(info), recipe.fields[info.field]);
  entries.emplace_back("numbers", recipe.numbered ? "on" : "off");
  return entries;
}

Recipe recipeOfEntries(const std::vector<std::pair<std::string, std::string>>& entries) {
  if (entries.empty()) throw RecipeRefused(noRecipe);
  // With a repeated name the map keeps the first entry. Names no field uses, such as the SVG's
  // "command", are ignored.
  const std::map<std::string, std::string> byName(entries.begin(), entries.end());
  Recipe recipe;
  for (const FieldInfo& info : fieldTable) {
    const auto entry = byName.find(entryName(info));
    if (entry == byName.end()) throw RecipeRefused("the recipe has no " + entryName(info));
    recipe.fields[info.field] = entry->second;
  }
  const auto numbers = byName.find("numbers");
  if (numbers == byName.end()) throw RecipeRefused("the recipe has no numbers");
  if (numbers->second != "on" && numbers->second != "off")
    throw RecipeRefused("numbers is '" + shownValue(numbers->second) + "', not on or off");
  recipe.numbered = numbers->second == "on";
  return recipe;
}

// Only refusals become nothing; any other exception passes through.
std::optional<Recipe> recipeFromEntries(const std::vector<std::pair<std::string, std::string>>& entries) {
  try {
    return recipeOfEntries(entries);
  } catch (const RecipeRefused&) {
    return std::nullopt;
  }
}

std::string recipeCommandLine(const Recipe& recipe) {
  std::string line = "goldspiral-render";
  // Consecutive rows that share an option join into one comma-separated argument. For example,
  // three --color rows holding 255, 0 and 0 give --color=255,0,0. i then jumps past the rows just
  // joined.
  for (std::size_t i = 0; i < fieldCount;) {
    const FieldInfo& info = fieldTable[i];
    std::string value = recipe.fields[info.field];
    std::size_t next = i + 1;
    for (; next < fieldCount && fieldTable[next].option == std::string(info.option); ++next)
      value += "," + recipe.fields[fieldTable[next].field];
    line += std::string(" ") + info.option + "=" + shellQuoted(value);
    i = next;
  }
  return line + " --numbers " + (recipe.numbered ? "on" : "off");
}

std::string recipeSvgMetadata(const Recipe& recipe) {
  std::string element = "<metadata><goldspiral:recipe xmlns:goldspiral=\"" + std::string(recipeNamespace) + "\"";
  // Each entry becomes an XML-escaped attribute, the form readSvgRecipe collects back as entries.
  for (const auto& [name, text] : recipeEntries(recipe)) element += " " + name + "=\"" + xmlEscaped(text) + "\"";
  return element + " command=\"" + xmlEscaped(recipeCommandLine(recipe)) + "\"/></metadata>\n";
}

}  // namespace goldspiral
