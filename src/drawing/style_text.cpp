// Writing a style as text and reading it back.
#include "drawing/style_text.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "errors/shown_text.h"

namespace goldspiral {
namespace {

int channel(Colour c, int shift) { return static_cast<int>((static_cast<std::uint32_t>(c) >> shift) & 0xFFu); }

// Names must match exactly, case included; no match gives nothing, so the caller can refuse the
// text.
std::optional<ColourMap> mapNamed(const std::string& name) {
  for (const auto& [map, mapName] : colourMapNames)
    if (mapName == name) return map;
  return std::nullopt;
}

// A map missing from colourMapNames is written as "viridis".
std::string mapName(ColourMap map) {
  for (const auto& [m, name] : colourMapNames)
    if (m == map) return std::string(name);
  return "viridis";
}

// The names joined by ", ", for the refusal message.
std::string mapList() {
  std::string names;
  for (const auto& [map, name] : colourMapNames) {
    if (!names.empty()) names += ", ";
    names += name;
  }
  return names;
}

std::int32_t armsOfText(const std::string& text) {
  std::size_t used = 0;
  long value = -1;
  try {
    // std::stol throws on empty, non-numeric or out-of-range text. The catch leaves value at -1
    // and used at 0, so the check below refuses all three.
    value = std::stol(text, &used);
  } catch (const std::exception&) {
  }
  // used must reach the end, so "12x" (used 2 of 3) is refused. The accepted range is 0 to maxArms
  // inclusive.
  if (used != text.size() || text.empty() || value < 0 || value > maxArms)
    throw std::invalid_argument("arms '" + shownValue(text) + "' is not 0 to " + std::to_string(maxArms));
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::string colourText(Colour colour) {
  // Room for '#', six hex digits and the terminating NUL. The digits come out in lower case.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(colour, 0), channel(colour, 8), channel(colour, 16));
  return text;
}

std::optional<Colour> colourOfText(const std::string& text) {
  // Only the form "#" plus six hex digits, in either case, is accepted. For example, "#FF8000"
  // gives 255, 128 and 0.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  int rgb[3];
  for (int k = 0; k < 3; ++k) {
    int value = 0;
    for (int d = 0; d < 2; ++d) {
      const char c = text[1 + 2 * k + d];
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    rgb[k] = value;
  }
  return packColour(rgb[0], rgb[1], rgb[2]);
}

// Writes the same texts that setCircleColours reads, so a style written and read back keeps its
// circle scheme.
std::string circleColoursText(const Style& style) {
  switch (style.circles) {
    case CircleColours::One: return "one";
    case CircleColours::Gradient: return "gradient:" + colourText(style.gradientTo);
    case CircleColours::Map: return "map:" + mapName(style.map);
    case CircleColours::List: {
      std::string text = "list:";
      for (std::size_t k = 0; k < style.colours.size(); ++k) {
        if (k > 0) text += ',';
        text += colourText(style.colours[k]);
      }
      return text;
    }
  }
  return "one";
}

void setCircleColours(Style& into, const std::string& text) {
  // The scheme's other values start as the default's, so that the style equals the one its
  // text reads back as; nothing changes on a refusal.
  Style style = into;
  // Resetting these values means, for example, that a gradient read after a list keeps no stale
  // list colours.
  style.gradientTo = Style{}.gradientTo;
  style.map = Style{}.map;
  style.colours.clear();
  const std::size_t colon = text.find(':');
  // The kind is the text before the first colon. With no colon, the kind is the whole text and
  // rest is empty.
  const std::string kind = text.substr(0, colon), rest = colon == std::string::npos ? "" : text.substr(colon + 1);
  const auto refuse = [&](const std::string& why) {
    throw std::invalid_argument("'" + shownValue(text) + "' " + why);
  };
  // The colon check makes "one:" fail; only the bare word is accepted.
  if (kind == "one" && colon == std::string::npos) {
    style.circles = CircleColours::One;
  } else if (kind == "gradient") {
    const auto to = colourOfText(rest);
    if (!to) refuse("is not gradient:#rrggbb");
    style.circles = CircleColours::Gradient;
    style.gradientTo = *to;
  } else if (kind == "map") {
    const auto map = mapNamed(rest);
    if (!map) refuse("names no colour map (" + mapList() + ")");
    style.circles = CircleColours::Map;
    style.map = *map;
  } else if (kind == "list") {
    std::vector<Colour> colours;
    // The loop takes each comma-separated piece. For "#ff0000,#00ff00" (15 characters), the pieces
    // start at 0 and 8, and at then becomes 16, ending the loop. An empty rest or a trailing comma
    // yields an empty piece, which is refused, so a list has at least one colour.
    for (std::size_t at = 0; at <= rest.size();) {
      const std::size_t comma = std::min(rest.find(',', at), rest.size());
      const auto colour = colourOfText(rest.substr(at, comma - at));
      if (!colour) refuse("is not list:#rrggbb,#rrggbb,…");
      // The check comes before the push, so 256 colours are accepted and the 257th is refused.
      if (colours.size() == maxStyleColours) refuse("has more than " + std::to_string(maxStyleColours) + " colours");
      colours.push_back(*colour);
      at = comma + 1;
    }
    style.circles = CircleColours::List;
    style.colours = std::move(colours);
  } else {
    refuse("is not one, gradient:#rrggbb, map:NAME or list:#rrggbb,…");
  }
  // into changes only here, after every check has passed; a refusal throws first and leaves it as
  // it was.
  into = std::move(style);
}

// Each part is compared with a default-built Style and written only when it differs. For each part
// except the circles, the one value that can differ is written as a fixed word.
std::vector<std::pair<std::string, std::string>> styleEntries(const Style& style) {
  const Style plain;
  std::vector<std::pair<std::string, std::string>> entries;
  if (style.edges != plain.edges) entries.emplace_back("style.edges", "smooth");
  if (style.circles != plain.circles) entries.emplace_back("style.circles", circleColoursText(style));
  // Written in decimal, the form armsOfText reads back.
  if (style.arms != plain.arms) entries.emplace_back("style.arms", std::to_string(style.arms));
  if (style.numbers != plain.numbers) entries.emplace_back("style.numbers", "contrast");
  if (style.background != plain.background) entries.emplace_back("style.background", "none");
  return entries;
}

Style styleOfEntries(const std::map<std::string, std::string>& entries) {
  Style style;
  // A part that is missing, or holds its default word, gives false. The other word gives true. Any
  // other text throws, with the part's name and both accepted words in the message.
  const auto choice = [&](const char* name, const char* plain, const char* other) -> bool {
    const auto entry = entries.find(name);
    if (entry == entries.end() || entry->second == plain) return false;
    if (entry->second == other) return true;
    throw std::invalid_argument(std::string(name) + " is '" + shownValue(entry->second) + "', not " + plain + " or " +
                                other);
  };
  if (choice("style.edges", "sharp", "smooth")) style.edges = Edges::Smooth;
  // The circle scheme is set on the style being built; its refusal carries setCircleColours' own
  // message.
  if (const auto circles = entries.find("style.circles"); circles != entries.end()) setCircleColours(style, circles->second);
  if (const auto arms = entries.find("style.arms"); arms != entries.end()) style.arms = armsOfText(arms->second);
  if (choice("style.numbers", "field", "contrast")) style.numbers = NumberColours::Contrast;
  if (choice("style.background", "field", "none")) style.background = Backgrounds::None;
  return style;
}

}  // namespace goldspiral
