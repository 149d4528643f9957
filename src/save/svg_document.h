// A recorded drawing as the SVG file goldspiral writes: its elements and its recipe.
#pragma once

#include <string>
#include <vector>

#include "canvas/paint_op.h"
#include "vector/svg_canvas.h"
#include "save/recipe.h"

namespace goldspiral {

std::string svgDocument(const PaintOps& ops, const Recipe& recipe, TextLayout& text,
                        SvgCanvas::TextAs textAs = SvgCanvas::TextAs::Text);

}  // namespace goldspiral
