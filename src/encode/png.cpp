// Encoding the picture with libpng into memory, for the safe writer to save.
//
// libpng reports a failure by a long jump back to its set-jump point, through its own C frames.
// No exception may cross those frames, and no C++ object may be skipped by the jump: the
// callbacks catch everything and turn it into libpng's error, and the frame that holds the jump
// point keeps only plain data.
#include "encode/png.h"

#include <png.h>

#include <cmath>
#include <cstring>

#include "recipe/png_recipe_texts.h"

namespace goldspiral {
namespace {

struct Encoding {
  std::vector<std::uint8_t> bytes;
  char error[256] = "";
};

void onError(png_structp png, png_const_charp message) {
  auto* encoding = static_cast<Encoding*>(png_get_error_ptr(png));
  std::strncpy(encoding->error, message != nullptr ? message : "", sizeof encoding->error - 1);
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void append(png_structp png, png_bytep data, png_size_t size) {
  auto* encoding = static_cast<Encoding*>(png_get_io_ptr(png));
  bool appended = true;
  try {
    encoding->bytes.insert(encoding->bytes.end(), data, data + size);
  } catch (...) {
    appended = false;
  }
  if (!appended) png_error(png, "out of memory");
}

// Runs every libpng call; false with the reason in encoding.error when libpng failed.
bool encodeRows(png_structp png, png_infop info, const Picture& picture, png_bytep row, png_textp texts,
                int textCount, png_uint_32 pixelsPerMetre, bool alpha) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_write_fn(png, png_get_error_ptr(png), append, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_set_pHYs(png, info, pixelsPerMetre, pixelsPerMetre, PNG_RESOLUTION_METER);
  if (textCount > 0) png_set_text(png, info, texts, textCount);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    pngRowOf(picture.row(y), picture.width, alpha, row);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Picture& picture, const Recipe* recipe, int dpi) {
  Encoding encoding;
  const bool alpha = pngHasAlpha(recipe);
  std::vector<png_byte> row(static_cast<std::size_t>(picture.width) * (alpha ? 4 : 3));
  PngRecipeTexts texts(recipe);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &encoding, onError, onWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    throw PngError("out of memory");
  }
  const auto pixelsPerMetre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
  const bool encoded =
      encodeRows(png, info, picture, row.data(), texts.texts(), texts.count(), pixelsPerMetre, alpha);
  png_destroy_write_struct(&png, &info);
  if (!encoded) throw PngError(encoding.error);
  return std::move(encoding.bytes);
}

}  // namespace goldspiral
