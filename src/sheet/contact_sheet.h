// A contact sheet: every combination of the grid's values drawn as a cell of one sheet, each cell
// captioned with its values, the axes titled with their fields' names as the window shows them
// and each row and column with its value.
#pragma once

#include <vector>

#include "drawing/recipe.h"
#include "fonts/text_layout.h"
#include "output/sheet_pipeline.h"
#include "sheet/grid.h"

namespace goldspiral {

struct ContactSheet {
  Recipe recipe;  // every field the grid does not sweep
  Grid grid;
  int cellSize = 400;
  int dpi = defaultDpi;
  std::vector<Output> outputs;
  bool svgOutlines = false;

  static constexpr int defaultCellSize = 400;
  static constexpr int minCellSize = 32;
  static constexpr int maxCellSize = 4096;
};

// The sheet laid out for the pipeline: its cells' recipes and places, and its labels measured in
// the face of the text.
SheetRequest sheetRequestOf(const ContactSheet& sheet, TextLayout& text);

// Lays the sheet out and writes it, its cells drawn on `jobs` threads; throws as writeSheet.
void writeContactSheet(const ContactSheet& sheet, int jobs);

}  // namespace goldspiral
