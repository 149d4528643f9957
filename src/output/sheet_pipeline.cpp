// The sheet's pipeline: checked, each cell drawn (and painted, for a PNG) on the threads, the
// cells put in their places, encoded, written.
#include "output/sheet_pipeline.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "canvas/recording_canvas.h"
#include "drawing/drawing_errors.h"
#include "drawing/drawing_scale.h"
#include "drawing/parameters.h"
#include "drawing/recorded_drawing.h"
#include "encode/png.h"
#include "encode/sheet_document.h"
#include "files/safe_writer.h"
#include "output/output_pipeline.h"
#include "raster/picture.h"
#include "raster/raster_canvas.h"
#include "visibility/visible_painter.h"

namespace goldspiral {
namespace {

void checkSheet(const SheetRequest& request) {
  int toStandardOutput = 0;
  for (const Output& output : request.outputs) {
    const OutputKindInfo& info = infoOf(output.kind);
    if (!sheetWrites(output.kind)) throw OutputError(std::string("a contact sheet is written as PNG, SVG or PDF, not as ") + info.name);
    if (std::max(request.width, request.height) > info.maxSize)
      throw OutputError("the sheet is " + std::to_string(request.width) + " x " + std::to_string(request.height) +
                        " pixels: a " + info.name + " file holds at most " + std::to_string(info.maxSize) +
                        " pixels a side (take fewer steps or smaller cells)");
    if (output.path == "-" && ++toStandardOutput > 1) throw OutputError("only one output may be standard output (-)");
  }
}

// One cell's drawing, recorded as its own picture's is, and for a PNG painted as its picture is.
struct DrawnCell {
  RecordingCanvas recorder;
  std::unique_ptr<Picture> picture;
};

// A field that is no number is the same in every cell, and told as a picture's is; any other
// error of the drawing is told by its cell.
void drawCell(const SheetRequest& request, const SheetCell& cell, bool paint, TextPainter& text, DrawnCell& drawn) {
  try {
    DrawingParameters parameters = readParameters(cell.recipe.fields, cell.recipe.numbered);
    parameters.style = cell.recipe.style;
    recordDrawing(parameters, drawn.recorder, DrawingScale(request.cellSize));
  } catch (const ConversionError&) {
    throw;
  } catch (const UserError& e) {
    throw OutputError("cell " + std::to_string(cell.row) + "," + std::to_string(cell.column) + ": " + e.what());
  }
  if (!paint) return;
  const PaintOps& ops = drawn.recorder.ops();
  drawn.picture = std::make_unique<Picture>(request.cellSize, request.cellSize, blankPixelOf(ops, request.cellSize, request.cellSize));
  paintVisible(ops, *drawn.picture, text, cell.recipe.style.edges);
}

// Every cell on `jobs` threads, each with a face of its own. The error of the first cell that
// fails is thrown: the cells are taken in order, so every one before it was drawn.
std::vector<DrawnCell> drawCells(const SheetRequest& request, bool paint, int jobs) {
  std::vector<DrawnCell> cells(request.recipes.cells.size());
  std::atomic<std::size_t> next = 0;
  std::exception_ptr failure;
  std::size_t failed = cells.size();
  std::mutex failing;
  const auto work = [&] {
    TextPainter text;
    for (std::size_t i; (i = next++) < cells.size();) {
      try {
        drawCell(request, request.recipes.cells[i], paint, text, cells[i]);
      } catch (...) {
        const std::lock_guard lock(failing);
        if (i < failed) {
          failure = std::current_exception();
          failed = i;
        }
        next = cells.size();
      }
    }
  };
  std::vector<std::thread> threads;
  const int count = std::clamp<int>(jobs, 1, static_cast<int>(std::max<std::size_t>(cells.size(), 1)));
  for (int t = 1; t < count; ++t) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
  return cells;
}

// The sheet's raster: its page painted, then each cell's picture copied to its place.
Picture sheetPicture(const SheetRequest& request, const std::vector<DrawnCell>& cells, TextPainter& text) {
  Picture sheet(request.width, request.height);
  paintVisible(request.page, sheet, text);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const auto [x, y] = request.places[i];
    const Picture& cell = *cells[i].picture;
    for (int row = 0; row < cell.height; ++row) std::copy_n(cell.row(row), cell.width, sheet.row(y + row) + x);
  }
  return sheet;
}

// Standard output is written like any file: a full or closed one is a write error.
void writeToStandardOutput(const Pieces& pieces) {
  if (!writeAll(STDOUT_FILENO, pieces)) throw FileWriteError(errno, "standard output");
}

Pieces piecesOf(const std::vector<std::uint8_t>& bytes) { return {std::span<const std::uint8_t>(bytes)}; }

}  // namespace

bool sheetWrites(OutputKind kind) { return kind == OutputKind::Png || kind == OutputKind::Svg || kind == OutputKind::Pdf; }

void writeSheet(const SheetRequest& request, int jobs) {
  checkSheet(request);
  const bool png = std::any_of(request.outputs.begin(), request.outputs.end(),
                               [](const Output& output) { return output.kind == OutputKind::Png; });
  const std::vector<DrawnCell> cells = drawCells(request, png, jobs);
  std::vector<PlacedDrawing> placed;
  for (std::size_t i = 0; i < cells.size(); ++i)
    placed.push_back({&cells[i].recorder.ops(), request.places[i].first, request.places[i].second, request.cellSize});
  const SheetPage page{request.width, request.height, &request.page, placed};

  TextPainter text;
  std::vector<std::vector<std::uint8_t>> files;
  for (const Output& output : request.outputs) {
    if (output.kind == OutputKind::Png) {
      files.push_back(encodePng(sheetPicture(request, cells, text), sheetPngKeyword, sheetLine(request.recipes), request.dpi));
    } else if (output.kind == OutputKind::Svg) {
      const std::string svg = svgSheetDocument(page, sheetSvgMetadata(request.recipes), text,
                                               request.svgOutlines ? SvgCanvas::TextAs::Outlines : SvgCanvas::TextAs::Text);
      files.emplace_back(svg.begin(), svg.end());
    } else {
      files.push_back(pdfSheetDocument(page, sheetLine(request.recipes),
                                       "goldspiral contact sheet of " + std::to_string(request.recipes.rows) + " x " +
                                           std::to_string(request.recipes.columns) + " cells",
                                       text, 1.0 / request.dpi));
    }
  }
  std::vector<FileToWrite> toFiles;
  Pieces toStandardOutput;
  for (std::size_t i = 0; i < request.outputs.size(); ++i) {
    if (request.outputs[i].path == "-") toStandardOutput = piecesOf(files[i]);
    else toFiles.push_back({request.outputs[i].path, piecesOf(files[i])});
  }
  writeFilesSafely(toFiles, [&] { if (!toStandardOutput.empty()) writeToStandardOutput(toStandardOutput); });
}

}  // namespace goldspiral
