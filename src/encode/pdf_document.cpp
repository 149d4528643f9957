// PDF files through the PDF module, which is loaded the first time one is written.
#include "encode/pdf_document.h"

#include "base/program_module.h"
#include "encode/pdf_module.h"
#include "encode/sheet_document.h"

namespace goldspiral {
namespace {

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
