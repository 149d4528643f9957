// What the window remembers, apart from its controls: the recipe its picture was last drawn
// from, that drawing's record, the picture, and the history of drawings. It knows no widget (it
// is built without Qt Widgets): the form shows what it holds and fills its fields from it.
#pragma once

#include <QObject>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <optional>

#include "canvas/recording_canvas.h"
#include "drawing/parameters.h"
#include "drawing/recipe.h"
#include "drawing/spiral.h"
#include "raster/picture.h"
#include "raster/text_painter.h"

namespace goldspiral {

class WindowModel : public QObject {
  Q_OBJECT

 public:
  // The picture, absent until the first drawing.
  const Picture* picture() const { return picture_.get(); }
  // What the picture was last drawn from, absent until the first drawing.
  const std::optional<Recipe>& recipe() const { return recipe_; }
  // The picture's drawing as recorded. Its canvas state carries on into the next drawing, as the
  // picture's canvas would.
  const RecordingCanvas& record() const { return recorder_; }
  // One step per drawing; back and forth recall the steps' recipes.
  QUndoStack& history() { return history_; }

  // Draws the recipe, read as the parameters, on the picture (made at the first drawing): the
  // drawing is recorded, then only what shows of it is painted, and `painted` is called to show
  // it. The angle caption reaches `caption` as the drawing comes to it. A drawing that stops
  // paints what it drew before the stop all the same, and its error is thrown after `painted`.
  void draw(const Recipe& recipe, const DrawingParameters& parameters, const CaptionSink& caption,
            const std::function<void()>& painted);
  // A drawing of the recipe made elsewhere (the live preview's) becomes the picture's: its pixels
  // and its record are taken.
  void take(const Recipe& recipe, RecordingCanvas&& record, Picture&& picture);
  // A drawing of `drawn` is shown: a new step in the history after the drawing shown before it,
  // unless the history itself asked for it, it is that drawing again, or it stopped at an error.
  void remember(const Recipe& drawn);
  // A step back or forth in the history; nothing at either end.
  void back();
  void forward();

 signals:
  // Back or forth asks for the recipe of a step: the form puts it in its fields and draws it.
  // That drawing makes no step of its own.
  void recalled(const Recipe& recipe);

 private:
  void recall(const Recipe& recipe);
  Picture& ensurePicture();

  std::unique_ptr<Picture> picture_;
  RecordingCanvas recorder_;
  std::optional<Recipe> recipe_;
  std::optional<Recipe> lastDrawn_;  // the drawing shown, wherever it came from
  TextPainter text_;
  QUndoStack history_;
  bool recalling_ = false;  // a drawing the history asked for makes no step of its own
  bool stopped_ = false;    // a drawing that stopped at an error is shown, and makes no step
};

}  // namespace goldspiral
