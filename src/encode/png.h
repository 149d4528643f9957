// The picture as a PNG: 8-bit RGB (RGBA for a style without a background) in sRGB, 96 pixels per inch unless told otherwise, and, where given, the recipe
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

// Whether a picture drawn from the recipe is written with alpha: for a style without a background,
// as RGBA whose pixels no shape painted are transparent.
inline bool pngHasAlpha(const Recipe* recipe) { return recipe != nullptr && recipe->style.background == Backgrounds::None; }

// One row of pixels 0xAARRGGBB as the file's R, G, B (and A) bytes.
inline void pngRowOf(const std::uint32_t* pixels, int width, bool alpha, std::uint8_t* row) {
  if (alpha) {
    for (int x = 0; x < width; ++x) {
      row[4 * x] = static_cast<std::uint8_t>(pixels[x] >> 16);
      row[4 * x + 1] = static_cast<std::uint8_t>(pixels[x] >> 8);
      row[4 * x + 2] = static_cast<std::uint8_t>(pixels[x]);
      row[4 * x + 3] = static_cast<std::uint8_t>(pixels[x] >> 24);
    }
    return;
  }
  for (int x = 0; x < width; ++x) {
    row[3 * x] = static_cast<std::uint8_t>(pixels[x] >> 16);
    row[3 * x + 1] = static_cast<std::uint8_t>(pixels[x] >> 8);
    row[3 * x + 2] = static_cast<std::uint8_t>(pixels[x]);
  }
}

// dpi pixels per inch in the pHYs chunk, as pixels per metre rounded (96 gives 3780).
std::vector<std::uint8_t> encodePng(const Picture& picture, const Recipe* recipe = nullptr, int dpi = defaultDpi);

}  // namespace goldspiral
