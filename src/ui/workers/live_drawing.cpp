// The live preview's drawings on a worker thread.
#include "ui/workers/live_drawing.h"

#include <sys/resource.h>
#include <unistd.h>

#include "drawing/picture_geometry.h"
#include "drawing/recorded_drawing.h"
#include "ui/workers/screen_picture.h"
#include "raster/raster_canvas.h"
#include "visibility/visible_painter.h"

namespace goldspiral {

LiveRequest::LiveRequest(Recipe recipe, const DrawingParameters& parameters, const Canvas& state, int sharpSize)
    : recipe(std::move(recipe)), parameters(parameters), sharpSize(sharpSize) {
  // Assigning through the Canvas base copies only that part, leaving the recording canvas's own
  // members as constructed.
  static_cast<Canvas&>(this->state) = state;  // the pens, brushes and font; no operations
}

std::shared_ptr<LiveResult> drawForLivePreview(LiveRequest request, TextPainter& text) {
  // The interface thread comes first: on a busy machine its turns wait for no preview.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
  auto result = std::make_shared<LiveResult>();
  result->recipe = std::move(request.recipe);
  result->recorder = std::move(request.state);
  try {
    recordDrawing(request.parameters, result->recorder, DrawingScale(),
                  [&](const std::string& caption) { result->caption = caption; });
  } catch (const std::exception& e) {
    // A drawing that throws comes back with its message and no picture, which the receiver must
    // check for.
    result->error = e.what();
    return result;
  }
  // A fresh picture, filled first with the blank pixel its record calls for, so what the drawing
  // leaves unpainted shows that.
  result->picture = std::make_unique<Picture>(pictureSize, pictureSize,
                                              blankPixelOf(result->recorder.ops(), pictureSize, pictureSize));
  paintVisible(result->recorder.ops(), *result->picture, text, request.parameters.style.edges);
  // A second drawing at the screen's pixels is made only when they differ from 800; at 800, sharp
  // stays null.
  if (request.sharpSize != pictureSize) result->sharp = drawForScreen(request.parameters, request.sharpSize, text);
  return result;
}

LiveDrawing::LiveDrawing(Done done)
    : NewestRequestWorker([text = std::make_shared<TextPainter>()](LiveRequest request) {
        return drawForLivePreview(std::move(request), *text);
      }, std::move(done)) {}

}  // namespace goldspiral
