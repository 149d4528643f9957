// goldspiral-render: the drawing of the window from the command line, as BMP, PNG or SVG files
// or a trace.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fonts/font_config.h"
#include "raster/picture.h"
#include "canvas/recording_canvas.h"
#include "visibility/visible_painter.h"
#include "cli/help_text.h"
#include "cli/options.h"
#include "cli/progress_line.h"
#include "cli/video_output.h"
#include "drawing/drawing_errors.h"
#include "drawing/parameters.h"
#include "drawing/picture_geometry.h"
#include "drawing/drawing_scale.h"
#include "drawing/spiral.h"
#include "errors/full_stop.h"
#include "errors/shown_text.h"
#include "encode/banded_output.h"
#include "encode/bmp.h"
#include "encode/png.h"
#include "files/safe_writer.h"
#include "encode/dxf_document.h"
#include "encode/pdf_document.h"
#include "encode/svg_document.h"

using namespace goldspiral;

namespace {

constexpr const char* program = "goldspiral-render";

// Messages go out with one write each, so that nothing can stop one half-way.
void complain(const std::string& message) {
  const std::string line = std::string(program) + ": " + message + "\n";
  [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Standard output is written like any file: a full or closed one is a write error.
void writeToStandardOutput(const Pieces& pieces) {
  if (!writeAll(STDOUT_FILENO, pieces)) throw FileWriteError(errno, "standard output");
}

void printTrace(const RecordingCanvas& recorder) {
  std::string out;
  for (const PaintOp& op : recorder.ops()) out += traceLine(op) + '\n';
  writeToStandardOutput({bytesOf(out)});
}

// Numbers need the stand-in face; say once what writes them when it is missing.
void warnOfAMissingFace(const RecordingCanvas& recorder, TextPainter& text) {
  bool numbers = false;
  for (const PaintOp& op : recorder.ops()) numbers = numbers || op.kind == PaintOp::Kind::Text;
  if (!numbers) return;
  const FontFace& face = text.face();
  if (!face.loaded())
    complain("warning: no font is installed; the numbers cannot be drawn");
  else if (face.familyName() != standInFontFamily)
    complain("warning: " + std::string(standInFontFamily) + " is not installed; the numbers are written in " +
             oneLine(face.familyName()));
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
  std::vector<std::uint8_t> pdf;
  Bytes dxf;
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
      writeBandedPng(recorder.ops(), options.size, options.dpi, options.recipe, text, *streamed.back(),
                     [&](long long rows, long long of) {
                       progress.done(rows, of);
                       return true;
                     });
    }
    if (!options.bmpPath.empty()) {
      streamed.push_back(std::make_unique<StreamedFile>(options.bmpPath));
      Progress progress(options.bmpPath);
      writeBandedBmp(recorder.ops(), options.size, text, *streamed.back(), [&](long long rows, long long of) {
        progress.done(rows, of);
        return true;
      });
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
  // The streamed files are held to the same rules: none names the same file as another output.
  std::vector<StagedFile*> streamedFiles;
  for (auto& file : streamed)
    if (file->staged() != nullptr) streamedFiles.push_back(file->staged());
  writeFilesSafely(
      files, [&] { if (!toStandardOutput.empty()) writeToStandardOutput(toStandardOutput); }, streamedFiles);
  return 0;
}

// The message a user reads, on one line with its values shown safely: which option a bad value
// came from, and the file and the system's reason for a file that failed.
std::string messageOf(const UserError& e) {
  std::string message = oneLine(e.what());
  if (const auto* conversion = dynamic_cast<const ConversionError*>(&e); conversion != nullptr) {
    message = ConversionError(shownValue(conversion->text)).what();
    if (conversion->field) message = std::string(infoOf(*conversion->field).option) + ": " + message;
  }
  if (const auto* file = dynamic_cast<const FileError*>(&e); file != nullptr) {
    std::string reason = oneLine(file->reason());
    // A write error's text is the save's own; the file it concerns goes beside it.
    if (dynamic_cast<const FileWriteError*>(&e) != nullptr && !file->file().empty())
      reason = oneLine(file->file()) + (reason.empty() ? "" : ": " + reason);
    if (!reason.empty()) message += " (" + reason + ")";
  }
  return withFullStop(message);
}

// A standard descriptor that is closed is held by /dev/null opened for reading, so that no
// file the program opens takes its number: standard output written there is still refused, as
// a closed one is.
void holdClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = open("/dev/null", O_RDONLY | O_NOCTTY);
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

int run(int argc, char** argv) {
  // The whole command line is read before any file it names, which resolving reads in its order.
  const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  RenderOptions options;
  try {
    options = resolveCommandLine(line);
  } catch (const UsageError& e) {
    complain(oneLine(e.what()) + " (see " + program + " --help)");
    return 2;
  }
  if (options.help) {
    writeToStandardOutput({bytesOf(helpText())});
    return 0;
  }
  if (options.version) {
    writeToStandardOutput({bytesOf(std::string(program) + " " + GOLDSPIRAL_VERSION + "\n")});
    return 0;
  }
  return options.videoPath.empty() ? render(options) : writeVideo(options);
}

}  // namespace

int main(int argc, char** argv) {
  holdClosedStandardDescriptors();
  try {
    return run(argc, argv);
  } catch (const UserError& e) {
    complain(messageOf(e));
  } catch (const std::bad_alloc&) {
    static const char message[] = "goldspiral-render: メモリが足りません (out of memory)\n";
    [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
  } catch (const std::exception& e) {
    // A library's own failure (a stream that cannot read, a size beyond its reach).
    complain(withFullStop(oneLine(e.what())));
  }
  return 1;
}
