// The picture as a screen of a device pixel ratio above 1 shows it: the same drawing made again
// through the scaled drawing at that ratio (1600 pixels at 2x, 1200 at 1.5x), so that the
// circles' edges and the numbers are as sharp as the controls beside them. The 800-pixel
// picture stays the one that is saved, copied and exported.
#pragma once

#include <memory>

#include "drawing/parameters.h"
#include "raster/picture.h"
#include "raster/text_painter.h"
#include "ui/workers/newest_request_worker.h"

namespace goldspiral {

// The picture's side in device pixels at a device pixel ratio: the 800 pixels at 1 or below,
// 800 x ratio rounded above it.
int screenPictureSize(double ratio);

// The drawing at size pixels a side; it stops where the 800-pixel drawing stops and shows what
// it painted until then, as the window's picture does.
std::unique_ptr<Picture> drawForScreen(const DrawingParameters& parameters, int size, TextPainter& text);

struct ScreenRequest {
  DrawingParameters parameters;
  int size;
};

// The drawing for the screen made on the newest-request worker, so that "draw" takes no longer
// on a fine screen than on a plain one. `done` gets the newest drawing, or null where it could
// not be made.
class ScreenDrawing : public NewestRequestWorker<ScreenRequest, std::shared_ptr<Picture>> {
 public:
  explicit ScreenDrawing(Done done);
};

}  // namespace goldspiral
