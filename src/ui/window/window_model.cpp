// The window's model: drawing on the picture, and the history of drawings.
#include "ui/window/window_model.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <utility>

#include "drawing/picture_geometry.h"
#include "drawing/recorded_drawing.h"
#include "ui/window/history.h"
#include "raster/raster_canvas.h"
#include "visibility/visible_painter.h"

namespace goldspiral {

Picture& WindowModel::ensurePicture() {
  if (!picture_) picture_ = std::make_unique<Picture>(pictureSize, pictureSize);
  return *picture_;
}

void WindowModel::draw(const Recipe& recipe, const DrawingParameters& parameters, const CaptionSink& caption,
                       const std::function<void()>& painted) {
  recipe_ = recipe;
  Picture& picture = ensurePicture();
  recorder_.clear();
  const auto paint = [&] {
    // A drawing without a background leaves what it does not paint transparent, not the last one.
    if (!recorder_.ops().empty() && !paintsEveryPixel(recorder_.ops().front(), picture.width, picture.height))
      std::fill(picture.pixels.begin(), picture.pixels.end(), blankPixelOf(recorder_.ops(), picture.width, picture.height));
    paintVisible(recorder_.ops(), picture, text_, parameters.style.edges);
    painted();
  };
  try {
    recordDrawing(parameters, recorder_, DrawingScale(), caption);
  } catch (...) {
    // Shown as far as it went, but no step of the history: walking back over it would only
    // raise its error again.
    const QScopedValueRollback<bool> stopped(stopped_, true);
    paint();
    throw;
  }
  paint();
}

void WindowModel::take(const Recipe& recipe, RecordingCanvas&& record, Picture&& picture) {
  ensurePicture().pixels = std::move(picture.pixels);
  recorder_ = std::move(record);
  recipe_ = recipe;
}

void WindowModel::remember(const Recipe& drawn) {
  if (stopped_) return;
  const std::optional<Recipe> before = std::exchange(lastDrawn_, drawn);
  if (recalling_ || !before || *before == drawn) return;
  // Each step holds the drawing before it and its own: back and forth recall them.
  history_.push(new DrawCommand(*before, drawn, [this](const Recipe& recipe) { recall(recipe); }));
}

void WindowModel::back() {
  if (history_.canUndo()) history_.undo();
}

void WindowModel::forward() {
  if (history_.canRedo()) history_.redo();
}

void WindowModel::recall(const Recipe& recipe) {
  const QScopedValueRollback<bool> recalling(recalling_, true);
  emit recalled(recipe);
}

}  // namespace goldspiral
