// The sheet's PNG encoder on several threads against the picture it was given: decoded by libpng,
// every pixel as it was, at sizes that end a band early or hold a single row or column.
#include <gtest/gtest.h>

#include <png.h>

#include <random>
#include <vector>

#include "encode/parallel_png.h"

namespace goldspiral::testing {
namespace {

TEST(ParallelPng, DecodesToThePicturesPixelsOnAnyNumberOfThreads) {
  std::mt19937 random(30);
  for (const auto& [width, height] : {std::pair{1, 1}, {1, 130}, {97, 1}, {300, 64}, {257, 200}}) {
    Picture picture(width, height);
    // Runs of a colour, as drawings have them, among noise that every filter finds hard.
    std::uint32_t colour = 0xFF000000u | (random() & 0xFFFFFFu);
    for (std::uint32_t& pixel : picture.pixels) {
      if (random() % 16 == 0) colour = 0xFF000000u | (random() & 0xFFFFFFu);
      pixel = random() % 8 == 0 ? 0xFF000000u | (random() & 0xFFFFFFu) : colour;
    }
    const std::vector<std::uint8_t> one = encodePngOnThreads(picture, "goldspiral-sheet", "text", 96, 1);
    EXPECT_EQ(encodePngOnThreads(picture, "goldspiral-sheet", "text", 96, 5), one) << width << " x " << height;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, one.data(), one.size())) << image.message;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    ASSERT_EQ(static_cast<int>(image.width), width);
    ASSERT_EQ(static_cast<int>(image.height), height);
    int differing = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = picture.at(x, y);
        const std::uint8_t* got = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
        differing += got[0] != ((p >> 16) & 0xFF) || got[1] != ((p >> 8) & 0xFF) || got[2] != (p & 0xFF);
      }
    EXPECT_EQ(differing, 0) << width << " x " << height;
  }
}

}  // namespace
}  // namespace goldspiral::testing
