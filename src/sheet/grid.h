// A contact sheet's grid as a value: one field swept across the columns and, where given, a
// second down the rows, each over its own number of steps.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "drawing/animation.h"
#include "drawing/recipe.h"

namespace goldspiral {

struct Grid {
  Animation columns;              // a sweep of the field across
  std::optional<Animation> rows;  // a sweep of another field down; none: one row
  int columnSteps = 0, rowSteps = 1;
  bool operator==(const Grid&) const = default;

  static constexpr int maxSteps = 100;  // values of one axis
};

// "FIELD=FROM..TO" or two of them joined by "×" or "x" ("ratio=90000..99000xcount=50..200"), each
// as --sweep takes it, the two of different fields. Nothing for any other text, and for a text
// that reads as two grids (an "x" that could join either way).
std::optional<Grid> parseGrid(const std::string& text);

// The field texts of an axis, step by step, as the frames of its sweep have them.
std::vector<std::string> axisValues(const Recipe& recipe, const Animation& axis, int steps);

}  // namespace goldspiral
