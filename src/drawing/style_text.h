// A style as text: the values the renderer's options take and every file's recipe keeps
// ("smooth", "map:viridis", "list:#ff0000,#00ff00" …), and the recipe's entries for it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drawing/style.h"

namespace goldspiral {

// A colour as "#rrggbb", and back; nothing where the text is not one.
std::string colourText(Colour colour);
std::optional<Colour> colourOfText(const std::string& text);

// The circles' colours as text: "one", "gradient:#rrggbb", "map:NAME", "list:#rrggbb,…".
std::string circleColoursText(const Style& style);
// Sets the circles' colours of `style` from such a text; throws std::invalid_argument saying
// what the text should be.
void setCircleColours(Style& style, const std::string& text);

// The recipe's entries for the parts of the style that are not the default ("style.edges" …):
// none for the default style, so that a file in the window's look is as it always was.
std::vector<std::pair<std::string, std::string>> styleEntries(const Style& style);
// The style of a recipe's entries: the default for each part it does not name. Throws
// std::invalid_argument for a value that is none of its part's.
Style styleOfEntries(const std::map<std::string, std::string>& entries);

}  // namespace goldspiral
