// goldspiral-render: the drawing of the window from the command line, as BMP, PNG or SVG files
// or a trace.
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fonts/font_config.h"
#include "raster/picture.h"
#include "canvas/recording_canvas.h"
#include "visibility/visible_painter.h"
#include "cli/banded_output.h"
#include "cli/options.h"
#include "cli/video_output.h"
#include "drawing/drawing_errors.h"
#include "drawing/parameters.h"
#include "drawing/picture_geometry.h"
#include "drawing/drawing_scale.h"
#include "drawing/spiral.h"
#include "errors/full_stop.h"
#include "save/bmp.h"
#include "save/png.h"
#include "save/safe_writer.h"
#include "save/dxf_document.h"
#include "save/pdf_document.h"
#include "save/svg_document.h"

using namespace goldspiral;

namespace {

constexpr const char* program = "goldspiral-render";

void printTrace(const RecordingCanvas& recorder) {
  std::string out;
  for (const PaintOp& op : recorder.ops()) out += traceLine(op) + '\n';
  std::cout << out << std::flush;
}

// Numbers need the stand-in face; say once what writes them when it is missing.
void warnOfAMissingFace(const RecordingCanvas& recorder, TextPainter& text) {
  bool numbers = false;
  for (const PaintOp& op : recorder.ops()) numbers = numbers || op.kind == PaintOp::Kind::Text;
  if (!numbers) return;
  const FontFace& face = text.face();
  if (!face.loaded())
    std::cerr << program << ": warning: no font is installed; the numbers cannot be drawn\n";
  else if (face.familyName() != standInFontFamily)
    std::cerr << program << ": warning: " << standInFontFamily << " is not installed; the numbers are written in "
              << face.familyName() << "\n";
}

void writeToStandardOutput(const Pieces& pieces) {
  if (!writeAll(STDOUT_FILENO, pieces)) throw FileWriteError(errno);
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

int render(const RenderOptions& options) {
  const DrawingParameters parameters = readParameters(options.recipe.fields, options.recipe.numbered);
  // The drawing at --size, which the raster outputs paint and the trace shows.
  const DrawingScale scale(options.size);
  RecordingCanvas recorder;
  recorder.reserve(operationsOf(parameters));
  try {
    drawSpiral(parameters, recorder, [&](const std::string& caption) { recorder.recordCaption(caption); }, scale);
  } catch (const UserError&) {
    if (options.trace) printTrace(recorder);  // what was painted before the error
    throw;
  }
  if (options.trace) printTrace(recorder);

  // The vector outputs draw the 800-pixel figure on their page; it stops where the scaled one did.
  const bool vectors = !options.svgPath.empty() || !options.pdfPath.empty() || !options.dxfPath.empty();
  RecordingCanvas figure;
  const PaintOps* figureOps = &recorder.ops();
  if (vectors && !scale.unity()) {
    figure.reserve(operationsOf(parameters));
    drawSpiral(parameters, figure, [&](const std::string& caption) { figure.recordCaption(caption); });
    figureOps = &figure.ops();
  }
  const double inches = static_cast<double>(options.size) / options.dpi;

  TextPainter text;
  const bool banded = options.size >= bandedFromSize;
  std::optional<Picture> picture;
  std::optional<BmpOverPicture> bmp;
  std::vector<std::uint8_t> png;
  std::string svg;
  std::vector<std::uint8_t> pdf, dxf;
  if (!banded && (!options.bmpPath.empty() || !options.pngPath.empty())) {  // only a raster output needs the picture
    picture.emplace(options.size, options.size);
    paintVisible(recorder.ops(), *picture, text);
    if (!options.pngPath.empty()) png = encodePng(*picture, &options.recipe, options.dpi);
    if (!options.bmpPath.empty()) bmp.emplace(*picture);  // the picture's last use: it becomes the file
  }
  if (!options.svgPath.empty())
    svg = svgDocument(*figureOps, options.recipe, text,
                      options.svgOutlines ? SvgCanvas::TextAs::Outlines : SvgCanvas::TextAs::Text,
                      options.physicalSize ? inches * 25.4 : 0);
  if (!options.pdfPath.empty()) pdf = pdfDocument(*figureOps, options.recipe, text, inches);
  if (!options.dxfPath.empty()) dxf = dxfDocument(*figureOps, options.recipe, text, inches * 25.4);
  warnOfAMissingFace(recorder, text);

  // A picture too large to hold is streamed to its file as it is painted, before the rest is
  // staged; it too is put in place only with the others.
  std::vector<std::unique_ptr<StreamedFile>> streamed;
  if (banded) {
    if (!options.pngPath.empty()) {
      streamed.push_back(std::make_unique<StreamedFile>(options.pngPath));
      Progress progress(options.pngPath);
      writeBandedPng(recorder.ops(), options.size, options.dpi, options.recipe, text, *streamed.back(), progress);
    }
    if (!options.bmpPath.empty()) {
      streamed.push_back(std::make_unique<StreamedFile>(options.bmpPath));
      Progress progress(options.bmpPath);
      writeBandedBmp(recorder.ops(), options.size, text, *streamed.back(), progress);
    }
  }

  // Every file is staged before any is put in place; standard output takes its bytes between.
  std::vector<FileToWrite> files;
  Pieces toStandardOutput;
  const auto output = [&](const std::string& path, Pieces pieces) {
    if (path == "-") toStandardOutput = std::move(pieces);
    else if (!path.empty()) files.push_back({path, std::move(pieces)});
  };
  if (!banded) {
    output(options.bmpPath, bmp ? bmp->pieces() : Pieces{});
    output(options.pngPath, {png});
  }
  output(options.svgPath, {bytesOf(svg)});
  output(options.pdfPath, {pdf});
  output(options.dxfPath, {dxf});
  std::vector<std::unique_ptr<StagedFile>> staged;
  for (const FileToWrite& file : files) staged.push_back(std::make_unique<StagedFile>(file.path, file.pieces));
  if (!toStandardOutput.empty()) writeToStandardOutput(toStandardOutput);
  for (auto& file : streamed) file->commit();
  for (auto& file : staged) file->commit();
  return 0;
}

// The message a user reads: which option a bad value came from, and the system's reason for a
// file that failed.
std::string messageOf(const UserError& e) {
  std::string message = e.what();
  if (const auto* conversion = dynamic_cast<const ConversionError*>(&e); conversion != nullptr && conversion->field)
    message = std::string(infoOf(*conversion->field).option) + ": " + message;
  if (const auto* file = dynamic_cast<const FileError*>(&e); file != nullptr && !file->reason().empty())
    message += " (" + file->reason() + ")";
  return withFullStop(message);
}

}  // namespace

int main(int argc, char** argv) {
  RenderOptions options;
  try {
    options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    std::cerr << program << ": " << e.what() << " (see " << program << " --help)\n";
    return 2;
  } catch (const UserError& e) {
    std::cerr << program << ": " << messageOf(e) << '\n';
    return 1;
  }
  if (options.help) {
    std::cout << usageText;
    return 0;
  }
  if (options.version) {
    std::cout << program << " " << GOLDSPIRAL_VERSION << '\n';
    return 0;
  }
  try {
    return options.videoPath.empty() ? render(options) : writeVideo(options);
  } catch (const UserError& e) {
    std::cerr << program << ": " << messageOf(e) << '\n';
    return 1;
  }
}
