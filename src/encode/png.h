// The picture as a PNG: 8-bit RGB in sRGB, 96 pixels per inch unless told otherwise, and, where given, the recipe
// it was drawn from as text chunks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster/picture.h"
#include "errors/user_error.h"
#include "drawing/output_limits.h"
#include "recipe/recipe_text.h"

namespace goldspiral {

// libpng could not encode the picture; the message says why.
class PngError : public UserError {
 public:
  explicit PngError(const std::string& reason) : UserError("PNG を書き出せません（" + reason + "）") {}
};

// dpi pixels per inch in the pHYs chunk, as pixels per metre rounded (96 gives 3780).
std::vector<std::uint8_t> encodePng(const Picture& picture, const Recipe* recipe = nullptr, int dpi = defaultDpi);

}  // namespace goldspiral
