// Drawing and encoding an export, as the renderer does for one output.
#include "ui/workers/export_writer.h"

#include "canvas/recording_canvas.h"
#include "drawing/parameters.h"
#include "drawing/spiral.h"
#include "raster/picture.h"
#include "raster/text_painter.h"
#include "encode/banded_output.h"
#include "encode/dxf_document.h"
#include "encode/pdf_document.h"
#include "encode/png.h"
#include "files/safe_writer.h"
#include "files/streamed_file.h"
#include "encode/svg_document.h"
#include "visibility/visible_painter.h"

namespace goldspiral {
namespace {

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The steps of an output held whole, reported as so many of three: drawn, encoded, written.
constexpr long long wholeSteps = 3;

}  // namespace

bool writeExport(const ExportRequest& request, const JobProgress& progress) {
  const DrawingParameters parameters = readParameters(request.recipe.fields, request.recipe.numbered);
  const bool raster = request.type == ExportDialog::Type::Png;
  // A PNG is drawn at its size; the vector outputs draw the 800-pixel figure on their page.
  const DrawingScale scale(raster ? request.size : pictureSize);
  RecordingCanvas recorder;
  recorder.reserve(operationsOf(parameters));
  drawSpiral(parameters, recorder, [&](const std::string& caption) { recorder.recordCaption(caption); }, scale);
  if (!progress(0, wholeSteps)) return false;

  TextPainter text;
  const double inches = static_cast<double>(request.size) / request.dpi;
  if (raster && request.size >= bandedFromSize) {
    // Too large to hold: streamed to its staged file as the bands are painted.
    StreamedFile file(request.path);
    if (!writeBandedPng(recorder.ops(), request.size, request.dpi, request.recipe, text, file, progress)) return false;
    if (file.staged() != nullptr) writeFilesSafely({}, {}, {file.staged()});
    return true;
  }

  std::vector<std::uint8_t> bytes;
  Bytes dxf;
  std::string svg;
  std::span<const std::uint8_t> file;
  switch (request.type) {
    case ExportDialog::Type::Png: {
      Picture picture(request.size, request.size);
      paintVisible(recorder.ops(), picture, text);
      if (!progress(1, wholeSteps)) return false;
      bytes = encodePng(picture, &request.recipe, request.dpi);
      file = bytes;
      break;
    }
    case ExportDialog::Type::Svg:
      svg = svgDocument(recorder.ops(), request.recipe, text, SvgCanvas::TextAs::Text, inches * 25.4);
      file = bytesOf(svg);
      break;
    case ExportDialog::Type::Pdf:
      bytes = pdfDocument(recorder.ops(), request.recipe, text, inches);
      file = bytes;
      break;
    case ExportDialog::Type::Dxf:
      dxf = dxfDocument(recorder.ops(), request.recipe, text, inches * 25.4);
      file = dxf;
      break;
  }
  if (!progress(2, wholeSteps)) return false;
  writeFileSafely(request.path, file);
  progress(wholeSteps, wholeSteps);
  return true;
}

}  // namespace goldspiral
