// One drawing: the background, then the chain of circles turned by the golden angle and
// drawn towards the centre by the ratio, numbered when asked, and the angle caption.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "canvas/canvas.h"
#include "drawing/drawing_scale.h"
#include "drawing/parameters.h"

namespace goldspiral {

using CaptionSink = std::function<void(const std::string&)>;

// Paints the drawing on the canvas and hands the angle caption to setCaption when it is set.
// A value too large to round stops the drawing with InvalidOperationError; what was painted
// before stays, and the caption has been set by then.
// At another scale the same figure is drawn finer (see DrawingScale); it stops where the
// 800-pixel drawing stops.
void drawSpiral(const DrawingParameters& p, Canvas& canvas, const CaptionSink& setCaption,
                const DrawingScale& scale = DrawingScale());

// At most how many operations a recorder of the drawing holds: the background, the caption, and
// a circle and its number for each circle (the first is drawn whatever the count). A recorder
// reserves room for them at once.
constexpr std::size_t operationsOf(const DrawingParameters& p) {
  return 2 + 2 * static_cast<std::size_t>(p.count > 1 ? p.count : 1);
}

}  // namespace goldspiral
