// The recipe's line, written and read back.
#include "recipe/recipe_line.h"

namespace goldspiral {
namespace {

// Each byte outside letters, digits and "-._~" becomes %XX in upper-case hex, so a space gives
// "%20" and "&" gives "%26"; neither '&' nor '=' is ever left raw to split the line.
std::string escaped(std::string_view text) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' ||
                       b == '.' || b == '_' || b == '~';
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += digits[b >> 4];
      out += digits[b & 0xF];
    }
  }
  return out;
}

// A '%' needs two hex digits of either case after it; one too near the end ("%2") or followed by a
// non-hex digit refuses the whole text, and every other byte passes through unchanged.
std::optional<std::string> unescaped(std::string_view text) {
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hex(text[i + 1]), low = hex(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

}  // namespace

std::string recipeLine(const Recipe& recipe) {
  std::string line(recipeLinePrefix);
  bool first = true;
  for (const auto& [name, text] : recipeEntries(recipe)) {
    if (!first) line += '&';
    first = false;
    line += escaped(name) + "=" + escaped(text);
  }
  return line;
}

std::optional<Recipe> recipeFromLine(std::string_view line) {
  if (line.substr(0, recipeLinePrefix.size()) != recipeLinePrefix) return std::nullopt;
  line.remove_prefix(recipeLinePrefix.size());
  std::vector<std::pair<std::string, std::string>> entries;
  while (!line.empty()) {
    // The last entry has no '&' after it, so npos is clamped to the line's end.
    const std::size_t end = std::min(line.find('&'), line.size());
    const std::string_view entry = line.substr(0, end);
    const std::size_t equals = entry.find('=');
    // Only the first '=' splits an entry; an entry without one refuses the whole line.
    if (equals == std::string_view::npos) return std::nullopt;
    auto name = unescaped(entry.substr(0, equals));
    auto text = unescaped(entry.substr(equals + 1));
    if (!name || !text) return std::nullopt;
    entries.emplace_back(std::move(*name), std::move(*text));
    // Drops the entry and its '&', clamped so that the last entry leaves the line empty and ends
    // the loop.
    line.remove_prefix(std::min(end + 1, line.size()));
  }
  return recipeFromEntries(entries);
}

}  // namespace goldspiral
