// The picture as a screen of a device pixel ratio above 1 shows it: the same drawing made again
// through the scaled drawing at that ratio (1600 pixels at 2x, 1200 at 1.5x), so that the
// circles' edges and the numbers are as sharp as the controls beside them. The 800-pixel
// picture stays the one that is saved, copied and exported.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <memory>
#include <optional>

#include "drawing/parameters.h"
#include "raster/picture.h"
#include "raster/text_painter.h"

namespace goldspiral {

// The picture's side in device pixels at a device pixel ratio: the 800 pixels at 1 or below,
// 800 x ratio rounded above it.
int screenPictureSize(double ratio);

// The drawing at size pixels a side; it stops where the 800-pixel drawing stops and shows what
// it painted until then, as the window's picture does.
std::unique_ptr<Picture> drawForScreen(const DrawingParameters& parameters, int size, TextPainter& text);

// The drawing for the screen made on a worker thread, so that "draw" takes no longer on a fine
// screen than on a plain one: the newest request is drawn, those made meanwhile are dropped.
class ScreenDrawing : public QObject {
  Q_OBJECT

 public:
  explicit ScreenDrawing(QObject* parent = nullptr);
  ~ScreenDrawing() override;

  void request(const DrawingParameters& parameters, int size);
  // Nothing asked for so far is shown any more.
  void cancel();

 signals:
  // The newest drawing, or null where it could not be made.
  void drawn(std::shared_ptr<Picture> picture);

 private:
  struct Job {
    DrawingParameters parameters;
    int size;
  };
  void start(const Job& job);

  QFutureWatcher<std::shared_ptr<Picture>> watcher_;
  std::optional<Job> pending_;
  bool running_ = false;
  bool wanted_ = false;  // the running drawing is still the one to show
  std::unique_ptr<TextPainter> text_;  // used by one drawing at a time, on the worker
};

}  // namespace goldspiral
