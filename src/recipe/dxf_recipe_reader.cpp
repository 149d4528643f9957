// The recipe of a DXF goldspiral wrote, from the comments in its header, read a line at a time.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recipe/recipe_formats.h"
#include "recipe/recipe_line.h"

namespace goldspiral {
namespace {

constexpr std::size_t wholeBlock = 1 << 16;

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// A file's lines, each without its end; a line longer than any recipe's is kept cut, and
// marked so.
class Lines {
 public:
  explicit Lines(RecipeInput& input) : input_(input), block_(wholeBlock) {}

  // The next line into `line`; false at the end of the file.
  bool next(std::string& line, bool& whole) {
    line.clear();
    whole = true;
    for (;;) {
      if (at_ == end_) {
        end_ = input_.read(block_.data(), block_.size());
        at_ = 0;
        if (end_ == 0) return !line.empty();  // a last line without its end
        if (input_.consumed() > maxRecipePrefix) throw tooLargeRefusal();
      }
      const auto* start = block_.data() + at_;
      const auto* newline = static_cast<const std::uint8_t*>(std::memchr(start, '\n', end_ - at_));
      const std::size_t length = newline != nullptr ? static_cast<std::size_t>(newline - start) : end_ - at_;
      const std::size_t room = maxRecipeText - std::min(maxRecipeText, line.size());
      if (length > room) whole = false;
      line.append(reinterpret_cast<const char*>(start), std::min(length, room));
      at_ += length;
      if (newline != nullptr) {
        ++at_;
        while (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
      }
    }
  }

 private:
  RecipeInput& input_;
  std::vector<std::uint8_t> block_;
  std::size_t at_ = 0, end_ = 0;
};

}  // namespace

bool looksLikeDxf(std::span<const std::uint8_t> bytes) {
  std::string_view first(reinterpret_cast<const char*>(bytes.data()), std::min<std::size_t>(bytes.size(), 16));
  first = first.substr(0, first.find('\n'));
  return trimmed(first) == "0" || trimmed(first) == "999";
}

// Group code and value alternate line by line; the recipe is the value of a 999 comment. A DXF
// keeps its comments in its header, before the drawing: it is read as far as its ENTITIES
// section, however long the drawing after it, and no further than the prefix every reader keeps to.
FoundRecipe readDxfRecipe(RecipeInput& input) {
  Lines lines(input);
  std::string code, value;
  bool codeWhole = true, valueWhole = true;
  while (lines.next(code, codeWhole) && lines.next(value, valueWhole)) {
    const std::string_view group = trimmed(code);
    if (group == "999" && valueWhole)
      if (auto recipe = recipeFromLine(value)) return {*recipe, std::nullopt};
    if (group == "2" && trimmed(value) == "ENTITIES") break;  // comments come before the drawing
  }
  throw RecipeRefused(noRecipe);
}

}  // namespace goldspiral
