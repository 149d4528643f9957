// The live preview's drawings on a worker thread.
#include "ui/workers/live_drawing.h"

#include <QtConcurrent/QtConcurrentRun>
#include <sys/resource.h>
#include <unistd.h>

#include "visibility/visible_painter.h"
#include "drawing/picture_geometry.h"
#include "drawing/spiral.h"
#include "ui/workers/screen_picture.h"

namespace goldspiral {

LiveDrawing::LiveDrawing(QObject* parent) : QObject(parent), text_(std::make_unique<TextPainter>()) {
  connect(&watcher_, &QFutureWatcherBase::finished, this, [this] {
    running_ = false;
    std::shared_ptr<LiveResult> result = watcher_.result();
    if (pending_) {
      Job next = std::move(*pending_);
      pending_.reset();
      start(std::move(next));
      return;  // this result is already out of date
    }
    emit drawn(std::move(result));
  });
}

LiveDrawing::~LiveDrawing() { watcher_.waitForFinished(); }

void LiveDrawing::request(const Recipe& recipe, const DrawingParameters& parameters, const Canvas& state, int sharpSize) {
  Job job{recipe, parameters, {}, sharpSize};
  static_cast<Canvas&>(job.state) = state;  // the pens, brushes and font; no operations
  if (running_) {
    pending_ = std::move(job);
    return;
  }
  start(std::move(job));
}

void LiveDrawing::start(Job job) {
  running_ = true;
  TextPainter* text = text_.get();
  watcher_.setFuture(QtConcurrent::run([job = std::move(job), text]() mutable {
    // The interface thread comes first: on a busy machine its turns wait for no preview.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    auto result = std::make_shared<LiveResult>();
    result->recipe = job.recipe;
    result->recorder = std::move(job.state);
    result->recorder.reserve(operationsOf(job.parameters));
    try {
      drawSpiral(job.parameters, result->recorder, [&](const std::string& caption) { result->caption = caption; });
    } catch (const std::exception& e) {
      result->error = e.what();
      return result;
    }
    result->picture = std::make_unique<Picture>(pictureSize, pictureSize);
    paintVisible(result->recorder.ops(), *result->picture, *text);
    if (job.sharpSize != pictureSize) result->sharp = drawForScreen(job.parameters, job.sharpSize, *text);
    return result;
  }));
}

}  // namespace goldspiral
