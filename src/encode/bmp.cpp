// Encoding the picture as a BMP file's bytes.
#include "encode/bmp.h"

#include <bit>
#include <cstring>

namespace goldspiral {
namespace {

void put16(std::uint8_t* at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* at, std::uint32_t v) {
  put16(at, v & 0xFFFF);
  put16(at + 2, v >> 16);
}

void putHeader(std::uint8_t* h, int pictureWidth, int pictureHeight) {
  const auto width = static_cast<std::uint32_t>(pictureWidth);
  const auto height = static_cast<std::uint32_t>(pictureHeight);
  const std::uint32_t imageSize = width * 4 * height;  // 32-bit pixels never need row padding
  std::memset(h, 0, bmpHeaderSize);
  h[0] = 'B';
  h[1] = 'M';
  put32(h + 2, static_cast<std::uint32_t>(bmpHeaderSize) + imageSize);
  put32(h + 10, static_cast<std::uint32_t>(bmpHeaderSize));
  put32(h + 14, 40);
  put32(h + 18, width);
  put32(h + 22, height);  // positive: the bottom row comes first
  put16(h + 26, 1);       // planes
  put16(h + 28, 32);      // bits per pixel
  put32(h + 34, imageSize);
  // Compression, resolutions and colour counts stay 0.
}

// A pixel 0xFFRRGGBB less its top byte, stored little-endian, is the bytes blue, green, red, 0.
static_assert(std::endian::native == std::endian::little);
constexpr std::uint32_t bmpPixel(std::uint32_t pixel) { return pixel & 0x00FFFFFFu; }

}  // namespace

std::array<std::uint8_t, bmpHeaderSize> bmpHeader(int width, int height) {
  std::array<std::uint8_t, bmpHeaderSize> header;
  putHeader(header.data(), width, height);
  return header;
}

Bytes encodeBmp(const Picture& picture) {
  const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
  Bytes out(bmpHeaderSize + rowBytes * static_cast<std::size_t>(picture.height));  // every byte is written below
  putHeader(out.data(), picture.width, picture.height);
  std::uint8_t* p = out.data() + bmpHeaderSize;
  for (int y = picture.height - 1; y >= 0; --y, p += rowBytes) {
    const std::uint32_t* row = picture.row(y);
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t pixel = bmpPixel(row[x]);
      std::memcpy(p + 4 * static_cast<std::size_t>(x), &pixel, 4);
    }
  }
  return out;
}

BmpOverPicture::BmpOverPicture(Picture& picture) {
  putHeader(header_.data(), picture.width, picture.height);
  for (std::uint32_t& pixel : picture.pixels) pixel = bmpPixel(pixel);
  const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
  pieces_.reserve(static_cast<std::size_t>(picture.height) + 1);
  pieces_.push_back(header_);
  for (int y = picture.height - 1; y >= 0; --y)
    pieces_.push_back({reinterpret_cast<const std::uint8_t*>(picture.row(y)), rowBytes});
}

}  // namespace goldspiral
