// A page of several recorded drawings side by side, each clipped to its own square, with other
// operations (a contact sheet's labels) around them: as an SVG document and as a one-page PDF.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "canvas/paint_op.h"
#include "fonts/text_layout.h"
#include "vector/svg_canvas.h"

namespace goldspiral {

// One drawing on the page: its operations at `side` pixels a side, its top-left at (x, y), and
// its edges (smooth ones keep their exact places in the SVG).
struct PlacedDrawing {
  const PaintOps* ops = nullptr;
  int x = 0, y = 0, side = 0;
  Edges edges = Edges::Sharp;
};

// What a page holds: width x height pixels, the page's own operations painted first (its
// background and labels), then the drawings.
struct SheetPage {
  int width = 0, height = 0;
  const PaintOps* page = nullptr;
  std::span<const PlacedDrawing> drawings;
};

// The SVG, its metadata element placed first.
std::string svgSheetDocument(const SheetPage& page, const std::string& metadata, TextLayout& text,
                             SvgCanvas::TextAs textAs = SvgCanvas::TextAs::Text);

// The PDF, `inchesPerPixel` the page's scale, its document information's keywords and subject
// given; throws PdfError.
std::vector<std::uint8_t> pdfSheetDocument(const SheetPage& page, const std::string& keywords, const std::string& subject,
                                           TextLayout& text, double inchesPerPixel);

}  // namespace goldspiral
