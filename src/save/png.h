// The picture as a PNG: 8-bit RGB in sRGB, 96 pixels per inch, and, where given, the recipe
// it was drawn from as text chunks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster/picture.h"
#include "errors/user_error.h"
#include "save/recipe.h"

namespace goldspiral {

// libpng could not encode the picture; the message says why.
class PngError : public UserError {
 public:
  explicit PngError(const std::string& reason) : UserError("PNG を書き出せません（" + reason + "）") {}
};

std::vector<std::uint8_t> encodePng(const Picture& picture, const Recipe* recipe = nullptr);

}  // namespace goldspiral
