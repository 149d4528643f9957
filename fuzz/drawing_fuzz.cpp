// Fuzzes whole drawings: fourteen values and the numbering choice, n at most 1000. A drawing may
// end in one of its own errors, never in anything else, and painting only what shows must give
// exactly the picture that painting every operation in order gives.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "raster/raster_canvas.h"
#include "canvas/recording_canvas.h"
#include "visibility/visible_painter.h"
#include "drawing/parameters.h"
#include "drawing/picture_geometry.h"
#include "drawing/spiral.h"
#include "errors/user_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace goldspiral;
  if (size < 14 * 4 + 1) return 0;
  FieldTexts texts;
  for (const FieldInfo& info : fieldTable) {
    std::int32_t v;
    std::memcpy(&v, data + 4 * indexOf(info.field), 4);
    texts[info.field] = std::to_string(v);
  }
  // Counts are folded to at most 1000 circles so that a run stays well under a second with
  // the sanitizers; the largest counts are the sweep test's and the benchmarks' part.
  const std::int32_t n = std::stoi(texts[Field::Count]);
  if (n > 1000) texts[Field::Count] = std::to_string(n % 1001);
  RecordingCanvas recorder;
  try {
    drawSpiral(readParameters(texts, (data[56] & 1) == 0), recorder, [](const std::string&) {});
  } catch (const UserError&) {
  }
  static TextPainter text;
  static Picture inOrder(pictureSize, pictureSize), visible(pictureSize, pictureSize);
  RasterCanvas canvas(inOrder, text);
  replay(recorder.ops(), canvas);
  paintVisible(recorder.ops(), visible, text);
  if (inOrder.pixels != visible.pixels) std::abort();
  return 0;
}
