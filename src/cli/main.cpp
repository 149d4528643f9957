// goldspiral-render: the drawing of the window from the command line, as BMP, PNG or SVG files
// or a trace.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "canvas/picture.h"
#include "canvas/recording_canvas.h"
#include "canvas/svg_canvas.h"
#include "canvas/visible_painter.h"
#include "cli/options.h"
#include "drawing/parameters.h"
#include "drawing/spiral.h"
#include "drawing/picture_geometry.h"
#include "errors/full_stop.h"
#include "errors/user_error.h"
#include "save/bmp.h"
#include "save/png.h"
#include "save/safe_writer.h"

using namespace goldspiral;

namespace {

void printTrace(const RecordingCanvas& recorder) {
  std::string out;
  for (const PaintOp& op : recorder.ops()) out += traceLine(op) + '\n';
  std::cout << out << std::flush;
}

int render(const RenderOptions& options) {
  const DrawingParameters parameters = readParameters(options.fields, options.numbered);
  RecordingCanvas recorder;
  try {
    drawSpiral(parameters, recorder, [&](const std::string& caption) { recorder.recordCaption(caption); });
  } catch (const UserError&) {
    if (options.trace) printTrace(recorder);  // what was painted before the error
    throw;
  }

  Picture picture(pictureSize, pictureSize);
  TextPainter text;
  if (!options.bmpPath.empty() || !options.pngPath.empty()) paintVisible(recorder.ops(), picture, text);
  SvgCanvas svg(pictureSize, pictureSize, text);
  if (!options.svgPath.empty()) replay(recorder.ops(), svg);
  if (options.trace) printTrace(recorder);
  if (!options.bmpPath.empty()) writeFileSafely(options.bmpPath, encodeBmp(picture));
  if (!options.pngPath.empty()) writeFileSafely(options.pngPath, encodePng(picture));
  if (!options.svgPath.empty()) {
    const std::string document = svg.document();
    writeFileSafely(options.svgPath, {reinterpret_cast<const std::uint8_t*>(document.data()), document.size()});
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  RenderOptions options;
  try {
    options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    std::cerr << "goldspiral-render: " << e.what() << '\n' << usageText;
    return 2;
  }
  if (options.help) {
    std::cout << usageText;
    return 0;
  }
  try {
    return render(options);
  } catch (const UserError& e) {
    std::cerr << withFullStop(e.what()) << '\n';
    return 1;
  }
}
