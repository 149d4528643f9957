// The live preview's drawings, off the interface thread on the newest-request worker: the newest
// request is drawn while the window goes on taking keys; requests made meanwhile collapse into
// the last of them.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "canvas/recording_canvas.h"
#include "drawing/parameters.h"
#include "drawing/recipe.h"
#include "raster/picture.h"
#include "raster/text_painter.h"
#include "ui/workers/newest_request_worker.h"

namespace goldspiral {

// A drawing of the parameters from the canvas state given (its record is not taken), on a new
// picture, and again at sharpSize pixels where that is not the picture's 800.
struct LiveRequest {
  LiveRequest(Recipe recipe, const DrawingParameters& parameters, const Canvas& state, int sharpSize);

  Recipe recipe;
  DrawingParameters parameters;
  RecordingCanvas state;
  int sharpSize;
};

struct LiveResult {
  Recipe recipe;
  RecordingCanvas recorder;  // the drawing's record, and the canvas state it ended in
  std::unique_ptr<Picture> picture;
  std::unique_ptr<Picture> sharp;  // the drawing at the screen's pixels, where asked for
  std::string caption;
  std::optional<std::string> error;  // a drawing that stopped: its message
};

// The drawing a request asks for; the text painter is used by this drawing alone meanwhile.
std::shared_ptr<LiveResult> drawForLivePreview(LiveRequest request, TextPainter& text);

// Hands the newest drawing to `done` (stale ones are dropped).
class LiveDrawing : public NewestRequestWorker<LiveRequest, std::shared_ptr<LiveResult>> {
 public:
  explicit LiveDrawing(Done done);
};

}  // namespace goldspiral
