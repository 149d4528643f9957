// Recipe entries and the command line.
#include "recipe/recipe_text.h"

#include "base/xml_text.h"
#include "errors/shown_text.h"

namespace goldspiral {
namespace {

// A text wholly of digits, signs, commas, hex letters and 'x' goes bare; any other, the empty one
// included, goes in single quotes, each quote inside written as '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
  if (!text.empty() && text.find_first_not_of("0123456789+-,abcdefABCDEFx") == std::string::npos) return text;
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string recipeCommandLine(const Recipe& recipe) {
  std::string line = "goldspiral-render";
  for (std::size_t i = 0; i < fieldCount;) {
    const FieldInfo& info = fieldTable[i];
    std::string value = recipe.fields[info.field];
    std::size_t next = i + 1;
    // Neighbouring table rows that share one option are joined into a single comma-separated
    // value, and i then skips past all of them.
    for (; next < fieldCount && fieldTable[next].option == std::string(info.option); ++next)
      value += "," + recipe.fields[fieldTable[next].field];
    line += std::string(" ") + info.option + "=" + shellQuoted(value);
    i = next;
  }
  // The numbering choice always comes last, after every field option.
  return line + " --numbers " + (recipe.numbered ? "on" : "off");
}

std::string recipeSvgMetadata(const Recipe& recipe) {
  std::string element = "<metadata><goldspiral:recipe xmlns:goldspiral=\"" + std::string(recipeNamespace) + "\"";
  for (const auto& [name, text] : recipeEntries(recipe)) element += " " + name + "=\"" + xmlEscaped(text) + "\"";
  return element + " command=\"" + xmlEscaped(recipeCommandLine(recipe)) + "\"/></metadata>\n";
}

}  // namespace goldspiral
