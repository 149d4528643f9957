// The pieces of an opaque fill that no later opaque layer covers, painted at once.
#pragma once

#include "geometry/box.h"
#include "geometry/reach_table.h"
#include "visibility/layers.h"
#include "visibility/pass_rows.h"

namespace goldspiral {

class VisibleFills {
 public:
  explicit VisibleFills(PassRows& rows) : rows_(rows) {}

  // Paints the fill's uncovered pixels inside loop (its box's part in the pass's rows) and marks
  // them covered: each pixel is painted by the topmost opaque layer over it. A band of rows lying
  // in covered 8 x 8 blocks is passed over at once.
  void paint(const Layer& fill, const LoopRange& loop);

 private:
  PassRows& rows_;
  ReachTable table_;
};

}  // namespace goldspiral
