// The drawing history.
#include "ui/window/history.h"

namespace goldspiral {

DrawCommand::DrawCommand(Recipe before, Recipe after, Apply apply)
    : before_(std::move(before)), after_(std::move(after)), apply_(std::move(apply)) {
  setText(QString::fromUtf8("描画"));
}

void DrawCommand::redo() {
  // QUndoStack::push calls redo at once; done_ starts true, so that call only clears it, and later
  // redos apply after_.
  if (done_) {
    done_ = false;
    return;
  }
  apply_(after_);
}

}  // namespace goldspiral
