// The picture as an uncompressed Windows bitmap: 32 bits per pixel, bottom row first.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "raster/picture.h"
#include "files/bytes.h"

namespace goldspiral {

inline constexpr std::size_t bmpHeaderSize = 14 + 40;

// The headers of a width x height file, for one written a band of rows at a time (bottom row
// first, each pixel's bytes blue, green, red, 0).
std::array<std::uint8_t, bmpHeaderSize> bmpHeader(int width, int height);

// A 14-byte file header, a 40-byte information header (no colour table, no masks,
// resolution 0) and the rows, each pixel blue, green, red, 0.
Bytes encodeBmp(const Picture& picture);

// The same file written from the picture's own memory, for a picture that is not shown again:
// each pixel's top byte is cleared in place (0xFFRRGGBB becomes 0x00RRGGBB, the bytes blue,
// green, red, 0), and the file is the header and the picture's rows, bottom row first.
class BmpOverPicture {
 public:
  explicit BmpOverPicture(Picture& picture);
  BmpOverPicture(const BmpOverPicture&) = delete;
  BmpOverPicture& operator=(const BmpOverPicture&) = delete;
  // Valid while this and the picture live.
  const Pieces& pieces() const { return pieces_; }

 private:
  std::array<std::uint8_t, bmpHeaderSize> header_;
  Pieces pieces_;
};

}  // namespace goldspiral
