// The drawing history: one command per drawing, holding the recipe before it and its own, so
// that going back or forth fills the fields with them and draws.
#pragma once

#include <QUndoCommand>
#include <functional>

#include "drawing/recipe.h"

namespace goldspiral {

class DrawCommand : public QUndoCommand {
 public:
  using Apply = std::function<void(const Recipe&)>;
  DrawCommand(Recipe before, Recipe after, Apply apply);

  void undo() override { apply_(before_); }
  // The first redo is the drawing that was just made: it is not made again.
  void redo() override;

 private:
  Recipe before_, after_;
  Apply apply_;
  bool done_ = true;
};

}  // namespace goldspiral
