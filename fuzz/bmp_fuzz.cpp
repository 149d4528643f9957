// Fuzzes the BMP encoder on pictures of any small size and content, checking the layout.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "encode/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace goldspiral;
  if (size < 2) return 0;
  const int width = data[0] % 64 + 1, height = data[1] % 64 + 1;
  Picture picture(width, height);
  const std::size_t bytes = std::min(size - 2, picture.pixels.size() * 4);
  std::memcpy(picture.pixels.data(), data + 2, bytes);
  const Bytes bmp = encodeBmp(picture);
  if (bmp.size() != 54 + static_cast<std::size_t>(width) * height * 4) std::abort();
  // The top-left pixel is the first of the last row in the file.
  const std::uint8_t* last = bmp.data() + 54 + static_cast<std::size_t>(height - 1) * width * 4;
  const std::uint32_t p = picture.pixels[0];
  if (last[0] != (p & 0xFF) || last[1] != ((p >> 8) & 0xFF) || last[2] != ((p >> 16) & 0xFF) || last[3] != 0)
    std::abort();
  return 0;
}
