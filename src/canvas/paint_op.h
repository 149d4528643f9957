// One painting operation of a drawing, with the canvas state it was made in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "base/large_pages.h"

namespace goldspiral {

struct PaintOp {
  enum class Kind { Rectangle, Ellipse, Text, Caption };
  Kind kind = Kind::Rectangle;
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a text's place is (x1, y1)
  Colour colour = 0;                           // brush colour of shapes, font colour of text
  std::int32_t size = 0;                       // font size of text, points
  std::string text;                            // text written, or the caption set
  // The rest of the state in effect: the pen, and the brush (a text's background when solid).
  PenStyle pen = PenStyle::Clear;
  Colour penColour = 0;
  BrushStyle brush = BrushStyle::Solid;
  Colour brushColour = 0;
  ExactPlace exact;  // what rounding took off the place, for painting at exact places
};

// A drawing's operations. A long drawing's record takes a few large pages rather than hundreds
// of small ones.
using PaintOps = std::vector<PaintOp, LargePageAllocator<PaintOp>>;

// One line of the trace: "fill X1 Y1 X2 Y2 COLOUR", "ellipse X1 Y1 X2 Y2 COLOUR",
// "text X Y SIZE TEXT COLOUR" or "caption TEXT", every number in decimal.
std::string traceLine(const PaintOp& op);

// Whether the operation puts anything on the picture: a shape with the clear pen and the clear
// brush (the background of a style without one) paints nothing, and the trace leaves it out.
inline bool paintsSomething(const PaintOp& op) {
  const bool shape = op.kind == PaintOp::Kind::Rectangle || op.kind == PaintOp::Kind::Ellipse;
  return !shape || op.pen != PenStyle::Clear || op.brush != BrushStyle::Clear;
}

}  // namespace goldspiral
