// The recipe of a PDF goldspiral wrote, from its document information.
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

// A PDF literal string's text, from just after its "(" : escapes undone, nested brackets kept.
std::optional<std::string> literalString(std::string_view s) {
  std::string out;
  int depth = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\\') {
      if (++i >= s.size()) return std::nullopt;
      const char e = s[i];
      if (e >= '0' && e <= '7') {
        int v = 0;
        for (int n = 0; n < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++n, ++i) v = v * 8 + (s[i] - '0');
        --i;
        out += static_cast<char>(v);
        continue;
      }
      static constexpr std::string_view from = "nrtbf", to = "\n\r\t\b\f";
      const std::size_t k = from.find(e);
      out += k != std::string_view::npos ? to[k] : e;
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')' && depth-- == 0) return out;
    out += c;
  }
  return std::nullopt;
}

// The recipe of a PDF's bytes, from its document information, if it has one.
std::optional<Recipe> recipeInPdf(std::span<const std::uint8_t> bytes) {
  // cairo writes the document information uncompressed, its strings of printable ASCII as
  // literal strings; the recipe's line is one of them.
  const std::string_view pdf(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  constexpr std::string_view key = "/Keywords (";
  for (std::size_t at = pdf.find(key); at != std::string_view::npos; at = pdf.find(key, at + 1)) {
    const auto text = literalString(pdf.substr(at + key.size()));
    if (!text) continue;
    if (auto recipe = recipeFromLine(*text)) return recipe;
  }
  return std::nullopt;
}

}  // namespace

bool looksLikePdf(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 5 && std::memcmp(bytes.data(), "%PDF-", 5) == 0;
}

// A PDF keeps its document information near its end: it is read whole, within the prefix every
// reader keeps to.
Recipe readPdfRecipe(RecipeInput& input) {
  std::vector<std::uint8_t> bytes;
  for (;;) {
    if (bytes.size() > maxRecipePrefix)
      throw RecipeRefused("too large: no recipe in the first " + std::to_string(maxRecipePrefix) + " bytes");
    const std::size_t had = bytes.size();
    bytes.resize(had + wholeBlock);
    const std::size_t n = input.read(bytes.data() + had, wholeBlock);
    bytes.resize(had + n);
    if (n == 0) break;
  }
  if (auto recipe = recipeInPdf(bytes)) return *recipe;
  throw RecipeRefused(noRecipe);
}

}  // namespace goldspiral
