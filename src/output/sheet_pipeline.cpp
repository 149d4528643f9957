// The sheet's pipeline: checked, each cell drawn (and painted, for a PNG) on the threads, the
// cells put in their places, encoded, written.
#include "output/sheet_pipeline.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "base/side_by_side.h"
#include "canvas/recording_canvas.h"
#include "drawing/drawing_errors.h"
#include "drawing/drawing_scale.h"
#include "drawing/parameters.h"
#include "drawing/recorded_drawing.h"
#include "encode/parallel_png.h"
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

// One cell's drawing, recorded as its own picture's is.
struct DrawnCell {
  RecordingCanvas recorder;
};

// A field that is no number is the same in every cell, and told as a picture's is; any other
// error of the drawing is told by its cell.
// The sheet's raster, its page painted (over every pixel, the cells' places too) by a thread of
// its own while the cells are drawn; a cell is copied to its place once the page is painted.
struct SheetRaster {
  Picture* picture = nullptr;
  std::shared_future<void> painted;
};

// With a raster, the cell is painted as its own picture is and copied to its place there.
// `picture` is the thread's, kept from cell to cell.
void drawCell(const SheetRequest& request, std::size_t index, SheetRaster& sheet, TextPainter& text, DrawnCell& drawn,
              std::optional<Picture>& picture) {
  const SheetCell& cell = request.recipes.cells[index];
  try {
    DrawingParameters parameters = readParameters(cell.recipe.fields, cell.recipe.numbered);
    parameters.style = cell.recipe.style;
    recordDrawing(parameters, drawn.recorder, DrawingScale(request.cellSize));
  } catch (const ConversionError&) {
    throw;
  } catch (const UserError& e) {
    throw OutputError("cell " + std::to_string(cell.row) + "," + std::to_string(cell.column) + ": " + e.what());
  }
  if (sheet.picture == nullptr) return;
  const PaintOps& ops = drawn.recorder.ops();
  const int size = request.cellSize;
  const std::uint32_t blank = blankPixelOf(ops, size, size);
  if (picture) std::fill(picture->pixels.begin(), picture->pixels.end(), blank);
  else picture.emplace(size, size, blank);
  paintVisible(ops, *picture, text, cell.recipe.style.edges);
  const auto [x, y] = request.places[index];
  sheet.painted.wait();
  for (int row = 0; row < size; ++row) std::copy_n(picture->row(row), size, sheet.picture->row(y + row) + x);
}

// Every cell on `jobs` threads side by side, each with a face of its own. The error of the first cell that
// fails is thrown: the cells are taken in order, so every one before it was drawn.
// The cells lie apart, so the threads paint the sheet without meeting.
std::vector<DrawnCell> drawCells(const SheetRequest& request, SheetRaster& sheet, int jobs) {
  std::vector<DrawnCell> cells(request.recipes.cells.size());
  std::atomic<std::size_t> next = 0;
  std::exception_ptr failure;
  std::size_t failed = cells.size();
  std::mutex failing;
  const int count = std::clamp<int>(jobs, 1, static_cast<int>(std::max<std::size_t>(cells.size(), 1)));
  const auto work = [&] {
    const SideBySide alongside(count);
    TextPainter text;
    std::optional<Picture> picture;
    for (std::size_t i; (i = next++) < cells.size();) {
      try {
        drawCell(request, i, sheet, text, cells[i], picture);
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
  for (int t = 1; t < count; ++t) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
  return cells;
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
  TextPainter text;
  std::optional<Picture> sheet;
  SheetRaster raster;
  std::thread pagePainter;
  if (png) {
    sheet.emplace(Picture::unsetBand(request.width, request.height, 0, request.height));
    std::packaged_task<void()> painting([&] { paintVisible(request.page, *sheet, text); });
    raster = {&*sheet, painting.get_future().share()};
    pagePainter = std::thread(std::move(painting));
  }
  std::vector<DrawnCell> cells;
  try {
    cells = drawCells(request, raster, jobs);
  } catch (...) {
    if (pagePainter.joinable()) pagePainter.join();
    throw;
  }
  if (pagePainter.joinable()) pagePainter.join();
  if (png) raster.painted.get();  // the page's own error, if it had one
  std::vector<PlacedDrawing> placed;
  for (std::size_t i = 0; i < cells.size(); ++i)
    placed.push_back({&cells[i].recorder.ops(), request.places[i].first, request.places[i].second, request.cellSize,
                      request.recipes.cells[i].recipe.style.edges});
  const SheetPage page{request.width, request.height, &request.page, placed};

  std::vector<std::vector<std::uint8_t>> files;
  for (const Output& output : request.outputs) {
    if (output.kind == OutputKind::Png) {
      files.push_back(
          encodePngOnThreads(*sheet, sheetPngKeyword, sheetLine(request.recipes), request.dpi, jobs));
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
