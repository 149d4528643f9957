// Drawing off the interface thread, for the live preview: the newest request is drawn while
// the window goes on taking keys; requests made meanwhile collapse into the last of them.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <memory>
#include <optional>
#include <string>

#include "raster/picture.h"
#include "canvas/recording_canvas.h"
#include "raster/text_painter.h"
#include "drawing/parameters.h"
#include "recipe/recipe_text.h"

namespace goldspiral {

struct LiveResult {
  Recipe recipe;
  RecordingCanvas recorder;  // the drawing's record, and the canvas state it ended in
  std::unique_ptr<Picture> picture;
  std::unique_ptr<Picture> sharp;  // the drawing at the screen's pixels, where asked for
  std::string caption;
  std::optional<std::string> error;  // a drawing that stopped: its message
};

class LiveDrawing : public QObject {
  Q_OBJECT

 public:
  explicit LiveDrawing(QObject* parent = nullptr);
  ~LiveDrawing() override;

  // Draws the parameters from the canvas state given (its record is not taken), on a new
  // picture, and again at sharpSize pixels where that is not the picture's 800.
  void request(const Recipe& recipe, const DrawingParameters& parameters, const Canvas& state, int sharpSize);
  bool busy() const { return running_; }

 signals:
  // The newest drawing is done (stale ones are dropped).
  void drawn(std::shared_ptr<LiveResult> result);

 private:
  struct Job {
    Recipe recipe;
    DrawingParameters parameters;
    RecordingCanvas state;
    int sharpSize;
  };
  void start(Job job);

  QFutureWatcher<std::shared_ptr<LiveResult>> watcher_;
  std::optional<Job> pending_;
  bool running_ = false;
  std::unique_ptr<TextPainter> text_;  // used by one drawing at a time, on the worker
};

}  // namespace goldspiral
