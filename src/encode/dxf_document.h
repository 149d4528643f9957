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
#include "errors/user_error.h"

namespace goldspiral {

// The DXF could not be written; the message says why.
class DxfError : public UserError {
 public:
  explicit DxfError(const std::string& reason) : UserError("DXF を書き出せません（" + reason + "）") {}
};

// The operations of the 800-pixel drawing on a square `millimetres` a side.
Bytes dxfDocument(const PaintOps& ops, const Recipe& recipe, TextLayout& text, double millimetres);

}  // namespace goldspiral
