// A recorded drawing as the PDF file goldspiral writes: one page of the picture's physical
// size, and the recipe in the document information.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "canvas/paint_op.h"
#include "drawing/picture_geometry.h"
#include "fonts/text_layout.h"
#include "recipe/recipe_text.h"
#include "errors/user_error.h"

namespace goldspiral {

// cairo could not write the document; the message says why.
class PdfError : public UserError {
 public:
  explicit PdfError(const std::string& reason) : UserError("PDF を書き出せません（" + reason + "）") {}
};

// The operations of a drawing `side` pixels a side on a page `inches` a side.
std::vector<std::uint8_t> pdfDocument(const PaintOps& ops, const Recipe& recipe, TextLayout& text, double inches,
                                      int side = pictureSize);

}  // namespace goldspiral
