// A recorded drawing as the DXF file goldspiral writes: millimetres ($INSUNITS 4), the layers
// background, circles and numbers, and the recipe as a comment in the header.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "canvas/paint_op.h"
#include "fonts/text_layout.h"
#include "files/bytes.h"
#include "recipe/recipe_text.h"

namespace goldspiral {

// The operations of the 800-pixel drawing on a square `millimetres` a side.
Bytes dxfDocument(const PaintOps& ops, const Recipe& recipe, TextLayout& text, double millimetres);

}  // namespace goldspiral
