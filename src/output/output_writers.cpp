// Each kind's writer: the request's recipe, size and dpi handed to its encoder.
#include "output/output_writers.h"

#include "encode/bmp.h"
#include "encode/dxf_document.h"
#include "encode/pdf_document.h"
#include "encode/png.h"
#include "encode/svg_document.h"

namespace goldspiral {
namespace {

// The documents' page: size / dpi inches a side.
double inchesOf(const OutputRequest& request) { return static_cast<double>(request.size) / request.dpi; }

// A file of one piece, held by its bytes.
template <typename Held>
FileBytes wholeFile(Held&& bytes) {
  // The bytes are put into a shared const holder. The file's one piece points into the holder's
  // data, and the holder rides in the FileBytes, so the piece stays valid for as long as the
  // FileBytes lives.
  auto held = std::make_shared<const std::decay_t<Held>>(std::forward<Held>(bytes));
  return {{{reinterpret_cast<const std::uint8_t*>(held->data()), held->size()}}, held};
}

// The pieces come from the BmpOverPicture, which is kept beside them in the FileBytes. It is built
// on the picture itself, which is why bmpWriter is marked spendsPicture, and the pipeline encodes
// it after every other writer of the same picture.
FileBytes bmpOfPicture(Picture& picture, const OutputRequest&) {
  auto bmp = std::make_shared<const BmpOverPicture>(picture);
  return {bmp->pieces(), bmp};
}

bool bmpInBands(const PaintOps& ops, const OutputRequest& request, TextPainter& text, StreamedFile& file,
                const BandProgress& progress) {
  return writeBandedBmp(ops, request.size, request.recipe.style.edges, text, file, progress);
}

FileBytes pngOfPicture(Picture& picture, const OutputRequest& request) {
  return wholeFile(encodePng(picture, &request.recipe, request.dpi));
}

bool pngInBands(const PaintOps& ops, const OutputRequest& request, TextPainter& text, StreamedFile& file,
                const BandProgress& progress) {
  return writeBandedPng(ops, request.size, request.dpi, request.recipe, text, file, progress);
}

FileBytes svgOfDrawing(const PaintOps& drawing, const OutputRequest& request, TextLayout& text) {
  // The stated size is in millimetres, and 0 when svgStatesSize is off. For example, size 800 at
  // dpi 96 is 8.33 inches, which gives about 211.7 mm.
  return wholeFile(svgDocument(drawing, request.recipe, text,
                               request.svgOutlines ? SvgCanvas::TextAs::Outlines : SvgCanvas::TextAs::Text,
                               request.svgStatesSize ? inchesOf(request) * 25.4 : 0, request.size));
}

FileBytes pdfOfDrawing(const PaintOps& drawing, const OutputRequest& request, TextLayout& text) {
  return wholeFile(pdfDocument(drawing, request.recipe, text, inchesOf(request), request.size));
}

FileBytes dxfOfDrawing(const PaintOps& drawing, const OutputRequest& request, TextLayout& text) {
  // DXF always gets its page in millimetres.
  return wholeFile(dxfDocument(drawing, request.recipe, text, inchesOf(request) * 25.4, request.size));
}

bool videoOfAnimation(const OutputRequest& request, VideoFormat format, const std::string& path,
                      const FrameProgress& progress) {
  // checkRequest has already refused a video request without an animation, so the dereference is
  // reached only with one.
  return writeVideo(request.recipe, *request.animation, request.size, format, path, progress);
}

}  // namespace

// Each writer fills only the members its kind's source calls: picture and bands for Picture,
// document for Record, and video for Animation. The rest are left at their defaults.
const OutputWriter bmpWriter{.picture = bmpOfPicture, .spendsPicture = true, .bands = bmpInBands};
const OutputWriter pngWriter{.picture = pngOfPicture, .bands = pngInBands};
const OutputWriter svgWriter{.document = svgOfDrawing};
const OutputWriter pdfWriter{.document = pdfOfDrawing};
const OutputWriter dxfWriter{.document = dxfOfDrawing};
const OutputWriter videoWriter{.video = videoOfAnimation};

}  // namespace goldspiral
