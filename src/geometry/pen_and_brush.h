// What the pen and brush in effect paint of a shape, for every canvas alike.
#pragma once

#include "geometry/box.h"
#include "canvas/canvas.h"

namespace goldspiral {

// Calls fill(box, colour) for each part of a shape, bottom first. The clear pen fills the box
// with the brush. The solid pen fills the box with its right column and bottom row in the pen
// colour, then what lies inside that ring with the brush. A clear brush fills nothing of its own.
template <class Fill>
void paintWithPenAndBrush(PenStyle pen, Colour penColour, BrushStyle brush, Colour brushColour, const CoveredBox& box,
                          Fill&& fill) {
  const bool solidBrush = brush == BrushStyle::Solid;
  if (pen == PenStyle::Clear) {
    if (solidBrush) fill(box, brushColour);
    return;
  }
  fill(withPen(box), penColour);
  if (solidBrush) fill(insidePen(withPen(box)), brushColour);
}

template <class Fill>
void paintWithPenAndBrush(const Canvas& state, const CoveredBox& box, Fill&& fill) {
  paintWithPenAndBrush(state.penStyle(), state.penColour(), state.brushStyle(), state.brushColour(), box, fill);
}

}  // namespace goldspiral
