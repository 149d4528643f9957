// The part of the PDF writer that links cairo, built as a module of its own and loaded only
// when a PDF is written: every other run starts without cairo and the dozen libraries it brings
// (pixman, xcb, X11 and theirs). It calls the program's own fonts, text layout and recipe text
// in the program that loaded it.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas/paint_op.h"
#include "encode/sheet_document.h"
#include "fonts/text_layout.h"
#include "recipe/recipe_text.h"

namespace goldspiral {

struct PdfModule {
  // As pdfDocument; throws PdfError.
  std::vector<std::uint8_t> (*document)(const PaintOps& ops, const Recipe& recipe, TextLayout& text, double inches,
                                        int side);
  // As pdfSheetDocument; throws PdfError.
  std::vector<std::uint8_t> (*sheet)(const SheetPage& page, const std::string& keywords, const std::string& subject,
                                     TextLayout& text, double inchesPerPixel);
};

}  // namespace goldspiral

// The module's one entry.
extern "C" const goldspiral::PdfModule* goldspiral_pdf_module();
