// Drawing the picture again at the screen's pixel size.
#include "ui/workers/screen_picture.h"

#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

#include "canvas/recording_canvas.h"
#include "drawing/drawing_scale.h"
#include "drawing/picture_geometry.h"
#include "drawing/spiral.h"
#include "errors/user_error.h"
#include "visibility/visible_painter.h"

namespace goldspiral {

int screenPictureSize(double ratio) {
  if (!(ratio > 1)) return pictureSize;
  return static_cast<int>(std::lround(std::min<double>(ratio * pictureSize, DrawingScale::maxSize)));
}

std::unique_ptr<Picture> drawForScreen(const DrawingParameters& parameters, int size, TextPainter& text) {
  // A new canvas: the drawing sets every pen, brush and font state before it uses it.
  RecordingCanvas recorder;
  recorder.reserve(operationsOf(parameters));
  try {
    drawSpiral(parameters, recorder, [](const std::string&) {}, DrawingScale(size));
  } catch (const UserError&) {
    // What was drawn before the stop is shown, as at 800.
  }
  auto picture = std::make_unique<Picture>(size, size);
  paintVisible(recorder.ops(), *picture, text);
  return picture;
}

ScreenDrawing::ScreenDrawing(QObject* parent) : QObject(parent), text_(std::make_unique<TextPainter>()) {
  connect(&watcher_, &QFutureWatcherBase::finished, this, [this] {
    running_ = false;
    std::shared_ptr<Picture> picture = watcher_.result();
    if (pending_) {
      const Job next = *pending_;
      pending_.reset();
      start(next);
      return;  // this picture is already out of date
    }
    if (wanted_) emit drawn(std::move(picture));
    wanted_ = false;
  });
}

ScreenDrawing::~ScreenDrawing() { watcher_.waitForFinished(); }

void ScreenDrawing::request(const DrawingParameters& parameters, int size) {
  if (running_) {
    pending_ = Job{parameters, size};
    return;
  }
  start({parameters, size});
}

void ScreenDrawing::cancel() {
  pending_.reset();
  wanted_ = false;
}

void ScreenDrawing::start(const Job& job) {
  running_ = true;
  wanted_ = true;
  TextPainter* text = text_.get();
  watcher_.setFuture(QtConcurrent::run([job, text]() -> std::shared_ptr<Picture> {
    // The sharp picture is a nicety: where it cannot be made (memory, say), the 800 picture
    // stays on the screen, scaled.
    try {
      return drawForScreen(job.parameters, job.size, *text);
    } catch (...) {
      return nullptr;
    }
  }));
}

}  // namespace goldspiral
