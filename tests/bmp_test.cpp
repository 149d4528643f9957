// The BMP encoding: header fields, row order, pixel bytes.
#include <gtest/gtest.h>

#include "drawing/picture_geometry.h"
#include "encode/bmp.h"

namespace goldspiral {
namespace {

// The last byte is cast before shifting because a byte promoted to int and shifted left by 24 can
// overflow a signed int.
std::uint32_t read32(const Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint32_t read16(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

// A picture of pictureSize square must encode to 54 header bytes plus 4 bytes per pixel: 54 + 800
// * 800 * 4 = 2560054.
TEST(Bmp, HeaderFieldsOfThePicture) {
  const Bytes bmp = encodeBmp(Picture(pictureSize, pictureSize));
  ASSERT_EQ(bmp.size(), 2560054u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  // Each entry is an offset and the 32-bit value expected there: file size, data offset 54, info
  // header size 40, width and height 800, no compression, and 2560000 bytes of pixels.
  const std::pair<std::size_t, std::uint32_t> fields32[] = {{2, 2560054}, {6, 0},  {10, 54}, {14, 40}, {18, 800},
                                                            {22, 800},    {30, 0}, {34, 2560000}, {38, 0},
                                                            {42, 0},      {46, 0}, {50, 0}};
  for (const auto& [at, value] : fields32) EXPECT_EQ(read32(bmp, at), value) << "offset " << at;
  EXPECT_EQ(read16(bmp, 26), 1u);
  EXPECT_EQ(read16(bmp, 28), 32u);
}

// In a 3 x 2 picture the bottom row is written first, so its right pixel sits at bytes 8 to 11
// past the header and the top row's left pixel at bytes 12 to 15.
TEST(Bmp, BottomRowFirstEachPixelBlueGreenRedZero) {
  Picture picture(3, 2);
  picture.row(0)[0] = 0xFF112233u;  // top left
  picture.row(1)[2] = 0xFFAABBCCu;  // bottom right
  const Bytes bmp = encodeBmp(picture);
  ASSERT_EQ(bmp.size(), 54u + 3 * 2 * 4);
  const std::vector<std::uint8_t> bottomRight(bmp.begin() + 54 + 8, bmp.begin() + 54 + 12);
  const std::vector<std::uint8_t> topLeft(bmp.begin() + 54 + 12, bmp.begin() + 54 + 16);
  // The alpha byte 0xFF is dropped: each pixel is written as blue, green, red and then zero.
  EXPECT_EQ(bottomRight, (std::vector<std::uint8_t>{0xCC, 0xBB, 0xAA, 0}));
  EXPECT_EQ(topLeft, (std::vector<std::uint8_t>{0x33, 0x22, 0x11, 0}));
  // This is the fourth byte of the bottom-left pixel, which was left as the picture's own white.
  EXPECT_EQ(bmp[54 + 3], 0);  // white still has a zero fourth byte
  // Encoding the same picture twice must give the same bytes.
  EXPECT_EQ(encodeBmp(picture), bmp);
}

// Written from the picture's own memory, the file is byte for byte the encoded one.
TEST(Bmp, OverThePictureTheFileIsTheEncodedOne) {
  Picture picture(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) picture.row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(0x10203 * (x + 7 * y));
  const Bytes encoded = encodeBmp(picture);
  const BmpOverPicture over(picture);
  std::vector<std::uint8_t> written;
  // The pieces are joined in order; only their concatenation, and not how they are split, is
  // compared.
  for (const auto& piece : over.pieces()) written.insert(written.end(), piece.begin(), piece.end());
  EXPECT_EQ(written, std::vector<std::uint8_t>(encoded.begin(), encoded.end()));
}

}  // namespace
}  // namespace goldspiral
