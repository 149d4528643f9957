// A contact sheet leaving the program: every cell's recipe drawn at the cell's size exactly as its
// own picture is, placed on a page of labels, and written as PNG, SVG or PDF, each file whole or
// not at all, carrying every cell's recipe.
#pragma once

#include <vector>

#include "canvas/paint_op.h"
#include "drawing/output_limits.h"
#include "output/output_request.h"
#include "recipe/sheet_recipes.h"

namespace goldspiral {

struct SheetRequest {
  int width = 0, height = 0;  // the sheet's pixels
  int cellSize = 400;         // each cell's side: its picture is the one drawn at this size
  int dpi = defaultDpi;       // the PNG's resolution; the SVG's and PDF's page is width / dpi inches wide
  // The sheet's own operations in its pixels, painted first: its background and its labels,
  // which lie outside the cells.
  PaintOps page;
  SheetRecipes recipes;
  std::vector<std::pair<int, int>> places;  // each cell's top-left (x, y), in the order of recipes.cells
  std::vector<Output> outputs;              // PNG, SVG or PDF
  bool svgOutlines = false;
};

// The kinds a sheet is written as.
bool sheetWrites(OutputKind kind);

// Draws every cell on `jobs` threads and writes every output. Throws OutputError for a kind or a
// size no writer takes, the drawing's errors of a cell (saying which) and the writers' and the
// file errors; nothing is written then.
void writeSheet(const SheetRequest& request, int jobs);

}  // namespace goldspiral
