// Drawing the picture again at the screen's pixel size.
#include "ui/workers/screen_picture.h"

#include <cmath>

#include "canvas/recording_canvas.h"
#include "drawing/drawing_scale.h"
#include "drawing/picture_geometry.h"
#include "drawing/recorded_drawing.h"
#include "errors/user_error.h"
#include "raster/raster_canvas.h"
#include "visibility/visible_painter.h"

namespace goldspiral {

int screenPictureSize(double ratio) {
  if (!(ratio > 1)) return pictureSize;
  return static_cast<int>(std::lround(std::min<double>(ratio * pictureSize, DrawingScale::maxSize)));
}

std::unique_ptr<Picture> drawForScreen(const DrawingParameters& parameters, int size, TextPainter& text) {
  // A new canvas: the drawing sets every pen, brush and font state before it uses it.
  RecordingCanvas recorder;
  try {
    recordDrawing(parameters, recorder, DrawingScale(size));
  } catch (const UserError&) {
    // What was drawn before the stop is shown, as at 800.
  }
  auto picture = std::make_unique<Picture>(size, size, blankPixelOf(recorder.ops(), size, size));
  paintVisible(recorder.ops(), *picture, text, parameters.style.edges);
  return picture;
}

ScreenDrawing::ScreenDrawing(Done done)
    : NewestRequestWorker([text = std::make_shared<TextPainter>()](const ScreenRequest& request) -> std::shared_ptr<Picture> {
        // The sharp picture is a nicety: where it cannot be made (memory, say), the 800 picture
        // stays on the screen, scaled.
        try {
          return drawForScreen(request.parameters, request.size, *text);
        } catch (...) {
          return nullptr;
        }
      }, std::move(done)) {}

}  // namespace goldspiral
