// What the pen and brush in effect paint of a shape, for every canvas alike.
#pragma once

#include "canvas/box.h"
#include "canvas/canvas.h"

namespace goldspiral {

// Calls fill(box, colour) for each part of a shape, bottom first. The clear pen fills the box
// with the brush. The solid pen fills the box with its right column and bottom row in the pen
// colour, then what lies inside that ring with the brush. A clear brush fills nothing of its own.
template <class Fill>
void paintWithPenAndBrush(const Canvas& state, const CoveredBox& box, Fill&& fill) {
  const bool brush = state.brushStyle() == BrushStyle::Solid;
  if (state.penStyle() == PenStyle::Clear) {
    if (brush) fill(box, state.brushColour());
    return;
  }
  fill(withPen(box), state.penColour());
  if (brush) fill(insidePen(withPen(box)), state.brushColour());
}

}  // namespace goldspiral
