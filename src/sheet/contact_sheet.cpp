// The sheet's layout: a title over the columns and one over the row values, each column's value
// above it and each row's at its left, a caption under each cell.
//
//   [row field ↓]  [column field →]
//                  value     value     value
//   value          [cell]    [cell]    [cell]
//                  caption   caption   caption
#include "sheet/contact_sheet.h"

#include <algorithm>

#include "canvas/recording_canvas.h"
#include "errors/shown_text.h"
#include "fonts/text_scale.h"

namespace goldspiral {
namespace {

constexpr Colour black = 0x000000, white = 0xFFFFFF;

// The labels' measures, from the cell's size: a line of text, and the gaps between things.
struct Measures {
  explicit Measures(int cellSize) : line(std::max(12, cellSize / 20)), gap(line / 2) {}
  int line;  // a text's whole character cell, in pixels
  int gap;
};

class Labels {
 public:
  Labels(TextLayout& text, int line) : text_(text), scale_(textScale(-line, text.face())) {
    canvas_.setFontSize(-line);
    canvas_.setFontColour(black);
    canvas_.setBrushStyle(BrushStyle::Clear);
  }
  int width(const std::string& label) { return static_cast<int>(text_.measure(scale_.ppem, label)); }
  void at(int x, int y, const std::string& label) { canvas_.textOut(x, y, label); }
  // Centred over a column from x, `across` wide; left-aligned there where it is wider.
  void centred(int x, int across, int y, const std::string& label) { at(x + std::max(0, (across - width(label)) / 2), y, label); }
  RecordingCanvas& canvas() { return canvas_; }

 private:
  TextLayout& text_;
  TextScale scale_;
  RecordingCanvas canvas_;
};

std::string valueOf(Field field, const std::string& text) { return fieldEntryName(field) + "=" + shownValue(text); }

}  // namespace

SheetRequest sheetRequestOf(const ContactSheet& sheet, TextLayout& text) {
  const Grid& grid = sheet.grid;
  const std::vector<std::string> across = axisValues(sheet.recipe, grid.columns, grid.columnSteps);
  const std::vector<std::string> down =
      grid.rows ? axisValues(sheet.recipe, *grid.rows, grid.rowSteps) : std::vector<std::string>{""};
  const int columns = static_cast<int>(across.size()), rows = static_cast<int>(down.size());
  const int size = sheet.cellSize;
  const Measures m(size);
  Labels labels(text, m.line);

  // The left margin holds the row values and the rows' title; one row has neither.
  const std::string columnTitle = std::string(infoOf(grid.columns.field).name) + " \u2192";
  const std::string rowTitle = grid.rows ? std::string(infoOf(grid.rows->field).name) + " \u2193" : "";
  int left = m.line;
  if (grid.rows) {
    int widest = labels.width(rowTitle);
    for (const std::string& value : down) widest = std::max(widest, labels.width(shownValue(value)));
    left = m.gap + widest + 2 * m.gap;
  }
  const int top = m.gap + m.line + m.gap + m.line + m.gap / 2;  // the titles, then the column values
  const int pitchX = size + m.gap, pitchY = size + m.gap / 4 + m.line + m.gap;

  SheetRequest request;
  request.width = left + columns * size + (columns - 1) * m.gap + m.line;
  request.height = top + rows * pitchY - m.gap + m.line;
  request.cellSize = size;
  request.dpi = sheet.dpi;
  request.outputs = sheet.outputs;
  request.svgOutlines = sheet.svgOutlines;
  request.recipes.rows = rows;
  request.recipes.columns = columns;

  RecordingCanvas& canvas = labels.canvas();
  canvas.setPenStyle(PenStyle::Clear);
  canvas.setBrushColour(white);
  canvas.rectangle(0, 0, request.width + 1, request.height + 1);  // the clear pen leaves the last column and row out
  canvas.setBrushStyle(BrushStyle::Clear);
  if (grid.rows) labels.at(m.gap, m.gap, rowTitle);
  labels.at(left, m.gap, columnTitle);
  for (int c = 0; c < columns; ++c) labels.centred(left + c * pitchX, size, m.gap + m.line + m.gap, shownValue(across[c]));
  for (int r = 0; r < rows; ++r) {
    const int y = top + r * pitchY;
    if (grid.rows) labels.at(m.gap, y + (size - m.line) / 2, shownValue(down[r]));
    for (int c = 0; c < columns; ++c) {
      const int x = left + c * pitchX;
      SheetCell cell{r + 1, c + 1, sheet.recipe};
      cell.recipe.fields[grid.columns.field] = across[c];
      std::string caption = valueOf(grid.columns.field, across[c]);
      if (grid.rows) {
        cell.recipe.fields[grid.rows->field] = down[r];
        caption += "  " + valueOf(grid.rows->field, down[r]);
      }
      labels.centred(x, size, y + size + m.gap / 4, caption);
      request.recipes.cells.push_back(std::move(cell));
      request.places.emplace_back(x, y);
    }
  }
  request.page = canvas.ops();
  return request;
}

void writeContactSheet(const ContactSheet& sheet, int jobs) {
  TextLayout text;
  writeSheet(sheetRequestOf(sheet, text), jobs);
}

}  // namespace goldspiral
