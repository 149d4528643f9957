// Recording painting operations, and their trace lines.
#include "canvas/recording_canvas.h"

namespace goldspiral {

const std::vector<Canvas*>& RecordingCanvas::passOn() {
  for (Canvas* next : next_) {
    next->setPenStyle(penStyle());
    next->setBrushColour(brushColour());
    next->setBrushStyle(brushStyle());
    next->setFontSize(fontSize());
    next->setFontColour(fontColour());
  }
  return next_;
}

void RecordingCanvas::rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  ops_.push_back({PaintOp::Kind::Fill, x1, y1, x2, y2, brushColour(), 0, {}});
  for (Canvas* next : passOn()) next->rectangle(x1, y1, x2, y2);
}

void RecordingCanvas::ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  ops_.push_back({PaintOp::Kind::Ellipse, x1, y1, x2, y2, brushColour(), 0, {}});
  for (Canvas* next : passOn()) next->ellipse(x1, y1, x2, y2);
}

void RecordingCanvas::textOut(std::int32_t x, std::int32_t y, std::string_view text) {
  ops_.push_back({PaintOp::Kind::Text, x, y, 0, 0, fontColour(), fontSize(), std::string(text)});
  for (Canvas* next : passOn()) next->textOut(x, y, text);
}

void RecordingCanvas::recordCaption(const std::string& caption) {
  ops_.push_back({PaintOp::Kind::Caption, 0, 0, 0, 0, 0, 0, caption});
}

std::string traceLine(const PaintOp& op) {
  const auto box = [&] {
    return std::to_string(op.x1) + ' ' + std::to_string(op.y1) + ' ' + std::to_string(op.x2) + ' ' +
           std::to_string(op.y2) + ' ' + std::to_string(op.colour);
  };
  switch (op.kind) {
    case PaintOp::Kind::Fill: return "fill " + box();
    case PaintOp::Kind::Ellipse: return "ellipse " + box();
    case PaintOp::Kind::Text:
      return "text " + std::to_string(op.x1) + ' ' + std::to_string(op.y1) + ' ' + std::to_string(op.size) + ' ' +
             op.text + ' ' + std::to_string(op.colour);
    case PaintOp::Kind::Caption: return "caption " + op.text;
  }
  return {};
}

}  // namespace goldspiral
