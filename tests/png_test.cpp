// The PNG encoding: a picture libpng takes, and one it refuses, reported with libpng's reason.
#include <gtest/gtest.h>

#include "encode/png.h"

namespace goldspiral {
namespace {

TEST(Png, EncodesThePictureAndReportsWhatLibpngRefuses) {
  const std::vector<std::uint8_t> png = encodePng(Picture(3, 2));
  const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_GT(png.size(), signature.size());
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));

  try {
    encodePng(Picture(0, 2));
    FAIL() << "a picture without width was encoded";
  } catch (const PngError& e) {
    EXPECT_NE(std::string(e.what()).find("IHDR"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace goldspiral
