// A recorded drawing as the DXF file goldspiral writes: millimetres ($INSUNITS 4), the layers
// background, circles and numbers, and the recipe as a comment in the header.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "canvas/paint_op.h"
#include "fonts/text_layout.h"
#include "save/bytes.h"
#include "save/recipe.h"

namespace goldspiral {

// The operations of the 800-pixel drawing on a square `millimetres` a side.
Bytes dxfDocument(const PaintOps& ops, const Recipe& recipe, TextLayout& text, double millimetres);

// The bytes begin as a DXF file does: a first line of group code 0 or 999.
bool looksLikeDxf(std::span<const std::uint8_t> bytes);
// The recipe of a DXF's bytes, from its comments, if it has one.
std::optional<Recipe> readDxfRecipe(std::span<const std::uint8_t> bytes);

}  // namespace goldspiral
