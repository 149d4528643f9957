// Recording painting operations, and painting them again.
#include "canvas/recording_canvas.h"

namespace goldspiral {

// Copies the pen style and colour, brush style and colour, and exact placement in effect now, so
// an operation replays with the state it was recorded in; font size and colour are not taken here,
// so textOut adds them itself.
PaintOp RecordingCanvas::withState(PaintOp::Kind kind) const {
  PaintOp op;
  op.kind = kind;
  op.pen = penStyle();
  op.penColour = penColour();
  op.brush = brushStyle();
  op.brushColour = brushColour();
  op.exact = exactPlace();
  return op;
}

void RecordingCanvas::rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  PaintOp op = withState(PaintOp::Kind::Rectangle);
  // For a shape, the op's own colour is the brush colour at recording time, kept beside the brush
  // colour that withState already copied.
  op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2, op.colour = brushColour();
  ops_.push_back(std::move(op));
}

void RecordingCanvas::ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  PaintOp op = withState(PaintOp::Kind::Ellipse);
  op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2, op.colour = brushColour();
  ops_.push_back(std::move(op));
}

void RecordingCanvas::textOut(std::int32_t x, std::int32_t y, std::string_view text) {
  PaintOp op = withState(PaintOp::Kind::Text);
  // The text is copied into the op, so the record outlives the caller's string_view.
  op.x1 = x, op.y1 = y, op.colour = fontColour(), op.size = fontSize(), op.text = std::string(text);
  ops_.push_back(std::move(op));
}

void RecordingCanvas::recordCaption(const std::string& caption) {
  // A caption carries no pen, brush or font state, only its kind and text.
  PaintOp op;
  op.kind = PaintOp::Kind::Caption;
  op.text = caption;
  ops_.push_back(std::move(op));
}

void replay(const PaintOp& op, Canvas& canvas) {
  // A caption returns before any state is set, so replaying one leaves the target canvas exactly
  // as it was.
  if (op.kind == PaintOp::Kind::Caption) return;
  // State is set before each shape, so after a replay the target canvas holds the state of the
  // last operation replayed.
  canvas.setPenStyle(op.pen);
  canvas.setBrushColour(op.brushColour);
  canvas.setBrushStyle(op.brush);
  canvas.setExactPlace(op.exact);
  switch (op.kind) {
    case PaintOp::Kind::Rectangle: canvas.rectangle(op.x1, op.y1, op.x2, op.y2); break;
    case PaintOp::Kind::Ellipse: canvas.ellipse(op.x1, op.y1, op.x2, op.y2); break;
    case PaintOp::Kind::Text:
      // Font size and colour are set only for text, so shapes leave the target's font state
      // untouched.
      canvas.setFontSize(op.size);
      canvas.setFontColour(op.colour);
      canvas.textOut(op.x1, op.y1, op.text);
      break;
    case PaintOp::Kind::Caption: break;
  }
}

void replay(const PaintOps& ops, Canvas& canvas) {
  // Operations replay in their recorded order, so a later one paints over an earlier one.
  for (const PaintOp& op : ops) replay(op, canvas);
}

}  // namespace goldspiral
