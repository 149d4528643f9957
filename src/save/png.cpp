// Encoding the picture with libpng into memory, for the safe writer to save.
#include "save/png.h"

#include <png.h>

#include <stdexcept>

namespace goldspiral {
namespace {

// The write callback libpng calls with each piece of encoded output. Its io pointer is the vector
// registered by png_set_write_fn, so the pieces accumulate in order.
void append(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Picture& picture) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    throw std::bad_alloc();
  }
  // Three bytes per pixel, filled again for each row.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.width) * 3);
  // The jump point must be set before the first libpng call that can fail, so that both structures
  // are freed on the way out.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    throw std::bad_alloc();  // libpng fails here only when it runs out of memory
  }
  png_set_write_fn(png, &out, append, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    const std::uint32_t* pixels = picture.row(y);
    for (int x = 0; x < picture.width; ++x) {
      // Pixels are read as 0xRRGGBB in the low 24 bits. For example, 0x00FF8000 becomes 255, 128,
      // 0.
      row[3 * x] = static_cast<std::uint8_t>(pixels[x] >> 16);
      row[3 * x + 1] = static_cast<std::uint8_t>(pixels[x] >> 8);
      row[3 * x + 2] = static_cast<std::uint8_t>(pixels[x]);
    }
    png_write_row(png, row.data());
  }
  // Finishes the stream with no further info structure.
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace goldspiral
