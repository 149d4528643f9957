// A canvas that only records: every painting operation with the state in effect. A drawing is
// recorded once and then painted, traced or written out from the record.
#pragma once

#include <vector>

#include "canvas/canvas.h"
#include "canvas/paint_op.h"

namespace goldspiral {

class RecordingCanvas : public Canvas {
 public:
  void rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void textOut(std::int32_t x, std::int32_t y, std::string_view text) override;
  // The drawing's caption, recorded in its place among the painting operations.
  void recordCaption(const std::string& caption);

  const PaintOps& ops() const { return ops_; }
  // Room for this many operations, so that recording a long drawing never moves the record.
  void reserve(std::size_t operations) { ops_.reserve(operations); }
  // Forgets the operations; the canvas state stays.
  void clear() { ops_.clear(); }

 private:
  PaintOp withState(PaintOp::Kind kind) const;

  PaintOps ops_;
};

// Paints recorded operations on another canvas, each with the state it was recorded in.
// Captions paint nothing.
void replay(const PaintOps& ops, Canvas& canvas);
// One of them.
void replay(const PaintOp& op, Canvas& canvas);

}  // namespace goldspiral
