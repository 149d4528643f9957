// The PDF module: the PDF file of a recorded drawing, through cairo's PDF surface.
#include "encode/pdf_module.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <tuple>

#include "canvas/recording_canvas.h"
#include "drawing/picture_geometry.h"
#include "encode/pdf_document.h"
#include "encode/pdf_user_unit.h"
#include "recipe/recipe_line.h"
#include "vector/pdf_canvas.h"

namespace goldspiral {
namespace {

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
  try {
    bytes->insert(bytes->end(), data, data + length);
  } catch (...) {
    return CAIRO_STATUS_NO_MEMORY;
  }
  return CAIRO_STATUS_SUCCESS;
}

// Shapes a later one paints over exactly: an ellipse in the same box, with the same pen, filled.
// A page is painted in order with opaque paint, so leaving them out changes nothing it shows at
// any magnification (the heavy ring's 10001 circles lie in 2288 boxes). Nothing else is left out:
// every number stays, to be found and copied.
std::vector<bool> paintedOver(const PaintOps& ops) {
  std::vector<bool> over(ops.size(), false);
  const auto keyOf = [](const PaintOp& op) {
    return std::tuple{op.x1, op.y1, op.x2, op.y2, op.pen};
  };
  std::set<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, PenStyle>> later;
  for (std::size_t i = ops.size(); i-- > 0;) {
    const PaintOp& op = ops[i];
    if (op.kind != PaintOp::Kind::Ellipse) continue;
    const auto key = keyOf(op);
    if (later.count(key) != 0) over[i] = true;
    else if (op.brush == BrushStyle::Solid) later.insert(key);
  }
  return over;
}

// A page of width x height pixels as a PDF page of the points given, its metadata set; draw
// paints it, with the cairo face of the page's text at hand.
template <typename Draw>
std::vector<std::uint8_t> onePage(double widthPoints, double heightPoints, const char* keywords, const char* subject,
                                  TextLayout& text, Draw draw) {
  std::vector<std::uint8_t> bytes;
  // cairo keeps the face it is given at sizes of its own: it gets a face of its own.
  std::unique_ptr<FontFace> cairoFace;
  if (text.face().loaded()) cairoFace = std::make_unique<FontFace>(text.face().file());
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append, &bytes, widthPoints, heightPoints);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "goldspiral");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "goldspiral");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_KEYWORDS, keywords);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_SUBJECT, subject);
  cairo_t* cairo = cairo_create(surface);
  draw(cairo, cairoFace ? *cairoFace : text.face());
  cairo_show_page(cairo);
  cairo_destroy(cairo);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) throw PdfError(cairo_status_to_string(status));
  return bytes;
}

// The operations on a canvas of width x height at the cairo's origin, clipped to it.
void drawOps(cairo_t* cairo, const PaintOps& ops, int width, int height, TextLayout& text, FontFace& face) {
  PdfCanvas canvas(cairo, width, height, text, face);
  const std::vector<bool> over = paintedOver(ops);
  for (std::size_t i = 0; i < ops.size(); ++i)
    if (!over[i]) replay(ops[i], canvas);
}

std::vector<std::uint8_t> document(const PaintOps& ops, const Recipe& recipe, TextLayout& text, double inches, int side) {
  // A page beyond PDF's limit is drawn smaller, in larger units.
  const int unit = userUnitFor(inches * 72.0);
  const double points = inches * 72.0 / unit;
  std::vector<std::uint8_t> bytes = onePage(points, points, recipeLine(recipe).c_str(), recipeCommandLine(recipe).c_str(), text,
                                            [&](cairo_t* cairo, FontFace& face) {
                                              cairo_scale(cairo, points / side, points / side);
                                              drawOps(cairo, ops, side, side, text, face);
                                            });
  return unit == 1 ? bytes : withUserUnit(std::move(bytes), unit);
}

// Each drawing in a square of its own, translated there and clipped to it; a page beyond PDF's
// limit is drawn smaller, in larger units, as a picture's is.
std::vector<std::uint8_t> sheet(const SheetPage& page, const std::string& keywords, const std::string& subject, TextLayout& text,
                                double inchesPerPixel) {
  const int unit = userUnitFor(std::max(page.width, page.height) * inchesPerPixel * 72.0);
  const double perPixel = inchesPerPixel * 72.0 / unit;
  std::vector<std::uint8_t> bytes =
      onePage(page.width * perPixel, page.height * perPixel, keywords.c_str(), subject.c_str(), text,
              [&](cairo_t* cairo, FontFace& face) {
                cairo_scale(cairo, perPixel, perPixel);
                drawOps(cairo, *page.page, page.width, page.height, text, face);
                for (const PlacedDrawing& drawing : page.drawings) {
                  cairo_save(cairo);
                  cairo_translate(cairo, drawing.x, drawing.y);
                  drawOps(cairo, *drawing.ops, drawing.side, drawing.side, text, face);
                  cairo_restore(cairo);
                }
              });
  return unit == 1 ? bytes : withUserUnit(std::move(bytes), unit);
}

}  // namespace
}  // namespace goldspiral

extern "C" const goldspiral::PdfModule* goldspiral_pdf_module() {
  static constexpr goldspiral::PdfModule module{goldspiral::document, goldspiral::sheet};
  return &module;
}
