// A contact sheet's recipes, one for each cell by its row and column, as the sheet's files carry
// them (a PNG's compressed text, an SVG's metadata, a PDF's keywords), and the reading of them
// back from any of the three.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recipe/recipe_text.h"

namespace goldspiral {

struct SheetCell {
  int row = 1, column = 1;  // from 1, rows down and columns across
  Recipe recipe;
  bool operator==(const SheetCell&) const = default;
};

struct SheetRecipes {
  int rows = 0, columns = 0;
  std::vector<SheetCell> cells;
  bool operator==(const SheetRecipes&) const = default;
  // The cell at a row and column; null where the sheet has none.
  const SheetCell* cellAt(int row, int column) const;
};

// The keyword of the PNG text that carries the sheet (outside the recipe's own keywords, so that
// a sheet is never read as one picture), and the namespace of its SVG metadata.
inline constexpr const char* sheetPngKeyword = "goldspiral-sheet";
inline constexpr const char* sheetNamespace = "urn:goldspiral:sheet";
inline constexpr std::string_view sheetLinePrefix = "goldspiral:sheet ";
// Why a file holds no sheet where it simply has none.
inline constexpr const char* noSheet = "no contact sheet";

// The sheet as one line of printable ASCII: "goldspiral:sheet 2x3 | 1,1 x0=300&… | 1,2 …", each
// cell's recipe as the recipe's line has it.
std::string sheetLine(const SheetRecipes& sheet);
// The sheet of such a line; nothing for any other text.
std::optional<SheetRecipes> sheetFromLine(std::string_view line);
// The SVG metadata element: the sheet's rows and columns, and a cell element for each with the
// recipe's entries and command line, as a picture's recipe element has them.
std::string sheetSvgMetadata(const SheetRecipes& sheet);

// The sheet of a PNG, SVG or PDF goldspiral wrote as a contact sheet; throws FileRefused saying
// what the file is where it holds none.
SheetRecipes readSheet(RecipeInput& input);

}  // namespace goldspiral
