// A batch's lines as the renderer reads them: words split as a shell splits them, and output
// names made from the recipe's field values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "drawing/recipe.h"

namespace goldspiral {

// The words of a line as a POSIX shell quotes them, with nothing expanded: 'single quotes'
// keep every byte, "double quotes" keep all but \" \\ \$ \` and a backslash-newline, and a
// backslash outside quotes keeps the next byte. An unquoted # at the start of a word begins a
// comment. Throws UsageError for a quote left open or a line that ends in a backslash.
std::vector<std::string> splitWords(std::string_view line);

// The name with each {entry} replaced by that field's text in the recipe (entries as every
// file's recipe names them: {count}, {ratio}, {color.red}); "{{" and "}}" stand for braces.
// Throws UsageError for an entry no field has or a brace left open.
std::string filledName(const std::string& name, const Recipe& recipe);

}  // namespace goldspiral
