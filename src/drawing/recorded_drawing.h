// A drawing recorded for painting, tracing or writing out: every place that draws the spiral
// records it this one way.
#pragma once

#include <string>

#include "canvas/recording_canvas.h"
#include "drawing/drawing_scale.h"
#include "drawing/parameters.h"
#include "drawing/spiral.h"

namespace goldspiral {

// Records the drawing at the scale into the recorder, after what it holds: room for all its
// operations is reserved first, and the angle caption is recorded in its place among them (and
// handed to tell as well, when given). A drawing that stops at an error throws it; the recorder
// then keeps what was drawn before, and the caption.
void recordDrawing(const DrawingParameters& parameters, RecordingCanvas& recorder,
                   const DrawingScale& scale = DrawingScale(), const CaptionSink& tell = {});

}  // namespace goldspiral
