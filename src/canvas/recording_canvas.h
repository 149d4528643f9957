// A canvas that records every painting operation with the state in effect, and passes each
// one on to the canvases behind it. The renderer's trace and the tests read the record.
#pragma once

#include <string>
#include <vector>

#include "canvas/canvas.h"

namespace goldspiral {

struct PaintOp {
  enum class Kind { Fill, Ellipse, Text, Caption };
  Kind kind;
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a text's place is (x1, y1)
  Colour colour = 0;                           // brush colour of shapes, font colour of text
  std::int32_t size = 0;                       // font size of text, points
  std::string text;                            // text written, or the caption set
};

class RecordingCanvas : public Canvas {
 public:
  explicit RecordingCanvas(std::vector<Canvas*> next = {}) : next_(std::move(next)) {}

  void rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void textOut(std::int32_t x, std::int32_t y, std::string_view text) override;
  // The drawing's caption, recorded in its place among the painting operations.
  void recordCaption(const std::string& caption);

  const std::vector<PaintOp>& ops() const { return ops_; }

 private:
  // Gives the canvases behind this one its state, for the operation it passes on.
  const std::vector<Canvas*>& passOn();

  std::vector<Canvas*> next_;
  std::vector<PaintOp> ops_;
};

// One line of the trace: "fill X1 Y1 X2 Y2 COLOUR", "ellipse X1 Y1 X2 Y2 COLOUR",
// "text X Y SIZE TEXT COLOUR" or "caption TEXT", every number in decimal.
std::string traceLine(const PaintOp& op);

}  // namespace goldspiral
