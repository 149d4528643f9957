// Trace lines of painting operations.
#include "canvas/paint_op.h"

namespace goldspiral {

std::string traceLine(const PaintOp& op) {
  // Shared by fill and ellipse: the corners, then the colour as the signed decimal of its packed
  // value, so pure red, packed as 255, prints 255.
  const auto box = [&] {
    return std::to_string(op.x1) + ' ' + std::to_string(op.y1) + ' ' + std::to_string(op.x2) + ' ' +
           std::to_string(op.y2) + ' ' + std::to_string(op.colour);
  };
  switch (op.kind) {
    case PaintOp::Kind::Rectangle: return "fill " + box();
    case PaintOp::Kind::Ellipse: return "ellipse " + box();
    case PaintOp::Kind::Text:
      // The text goes in as given, spaces included, so the size and colour sit at the line's fixed
      // ends.
      return "text " + std::to_string(op.x1) + ' ' + std::to_string(op.y1) + ' ' + std::to_string(op.size) + ' ' +
             op.text + ' ' + std::to_string(op.colour);
    case PaintOp::Kind::Caption: return "caption " + op.text;
  }
  return {};
}

}  // namespace goldspiral
