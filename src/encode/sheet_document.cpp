// The sheet's SVG, of nested drawings, and its PDF through the PDF module.
#include "encode/sheet_document.h"

#include "canvas/recording_canvas.h"
#include "encode/pdf_document.h"

namespace goldspiral {

std::string svgSheetDocument(const SheetPage& page, const std::string& metadata, TextLayout& text, SvgCanvas::TextAs textAs) {
  SvgCanvas canvas(page.width, page.height, text, textAs);
  canvas.setMetadata(metadata);
  replay(*page.page, canvas);
  for (const PlacedDrawing& drawing : page.drawings) {
    SvgCanvas cell(drawing.side, drawing.side, text, textAs, drawing.edges);
    replay(*drawing.ops, cell);
    canvas.place(cell, drawing.x, drawing.y);
  }
  return canvas.document();
}

}  // namespace goldspiral
