// PDF files through the PDF module, which is loaded the first time one is written.
#include "encode/pdf_document.h"

#include "base/program_module.h"
#include "canvas/recording_canvas.h"
#include "encode/pdf_module.h"
#include "encode/sheet_document.h"
#include "fonts/glyph_cache.h"
#include "fonts/text_scale.h"
#include "geometry/ellipse_spans.h"
#include "geometry/reach_table.h"
#include "recipe/recipe_line.h"

namespace goldspiral {
namespace {

// The module calls these in the program that loads it: every program that can write a PDF holds
// them, whether or not it calls them itself. Never run; kept for what it names.
[[gnu::used]] void calledByThePdfModule(const PaintOp& op, Canvas& canvas, TextLayout& text, FontFace& face,
                                        const CoveredBox& box) {
  replay(op, canvas);
  text.measure(0, "");
  static_cast<void>(text.face());
  static_cast<void>(recipeLine(Recipe{}));
  static_cast<void>(recipeCommandLine(Recipe{}));
  const EllipseSpans spans(box);
  static_cast<void>(spans.reach(0));
  ReachTable table;
  static_cast<void>(table.reachesOf(spans, 0, 0));
  static_cast<void>(ellipseCoversPixel(box, 0, 0));
  static_cast<void>(loadGlyphOutline(face, 0, U'0'));
  static_cast<void>(textScale(0, face));
  static_cast<void>(FontFace(FontFile{}));
}

// The module, loaded the first time a PDF is written.
const PdfModule& pdfModule() {
  static const ProgramModule<PdfModule> loaded =
      loadProgramModule<PdfModule>(GOLDSPIRAL_MODULE_DIR "/goldspiral-pdf.so", "goldspiral_pdf_module");
  if (loaded.functions == nullptr) throw PdfError("the PDF module cannot be loaded: " + loaded.why);
  return *loaded.functions;
}

}  // namespace

std::vector<std::uint8_t> pdfDocument(const PaintOps& ops, const Recipe& recipe, TextLayout& text, double inches,
                                      int side) {
  return pdfModule().document(ops, recipe, text, inches, side);
}

std::vector<std::uint8_t> pdfSheetDocument(const SheetPage& page, const std::string& keywords, const std::string& subject,
                                           TextLayout& text, double inchesPerPixel) {
  return pdfModule().sheet(page, keywords, subject, text, inchesPerPixel);
}

}  // namespace goldspiral
