// PDF files through the PDF module, which is loaded the first time one is written.
#include "encode/pdf_document.h"

#include "base/program_module.h"
#include "encode/pdf_module.h"

namespace goldspiral {

std::vector<std::uint8_t> pdfDocument(const PaintOps& ops, const Recipe& recipe, TextLayout& text, double inches,
                                      int side) {
  static const ProgramModule<PdfModule> loaded =
      loadProgramModule<PdfModule>(GOLDSPIRAL_MODULE_DIR "/goldspiral-pdf.so", "goldspiral_pdf_module");
  if (loaded.functions == nullptr) throw PdfError("the PDF module cannot be loaded: " + loaded.why);
  return loaded.functions->document(ops, recipe, text, inches, side);
}

}  // namespace goldspiral
