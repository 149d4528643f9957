// A recorded drawing as the SVG file goldspiral writes: its elements and its recipe.
#pragma once

#include <string>
#include <vector>

#include "canvas/paint_op.h"
#include "drawing/picture_geometry.h"
#include "vector/svg_canvas.h"
#include "recipe/recipe_text.h"

namespace goldspiral {

// The operations of a drawing `side` pixels a side; with millimetres above 0, the document says it
// is that many millimetres a side.
std::string svgDocument(const PaintOps& ops, const Recipe& recipe, TextLayout& text,
                        SvgCanvas::TextAs textAs = SvgCanvas::TextAs::Text, double millimetres = 0,
                        int side = pictureSize);

// A length in millimetres to four places, trailing zeros dropped: "211.6667mm".
std::string millimetreText(double millimetres);

}  // namespace goldspiral
