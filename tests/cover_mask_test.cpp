// The cover mask against a plain grid of booleans: pixels, rows, 64-pixel words and 8 x 8 blocks.
#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <vector>

#include "visibility/cover_mask.h"

namespace goldspiral {
namespace {

struct Grid {
  int width, height;
  std::vector<char> covered = std::vector<char>(static_cast<std::size_t>(width * height), 0);
  char& at(int x, int y) { return covered[static_cast<std::size_t>(y * width + x)]; }
  bool inside(std::int64_t x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
  bool is(std::int64_t x, int y) const { return !inside(x, y) || covered[static_cast<std::size_t>(y * width + x)]; }
};

// Sizes with a last word, and a last band, that are partly outside the picture; masks of the
// picture's top rows and of rows further down.
class CoverMaskTest : public ::testing::TestWithParam<std::tuple<int, int, int>> {};

TEST_P(CoverMaskTest, AgreesWithAGridOfPixels) {
  const auto [width, height, top] = GetParam();
  CoverMask mask(width, height, top);
  Grid grid{width, height};
  std::mt19937_64 random(width * 1000 + height + top);
  const auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

  for (int step = 0; step < 3000; ++step) {
    const int y = uniform(0, height - 1);
    if (uniform(0, 1) == 0) {
      // A run, short or long.
      const int from = uniform(0, width - 1), to = std::min(width - 1, from + uniform(0, uniform(0, 1) ? 8 : width));
      mask.cover(top + y, from, to);
      for (int x = from; x <= to; ++x) grid.at(x, y) = 1;
    } else {
      // Sixty-four pixels from anywhere near the picture, partly outside it.
      const std::int64_t x = uniform(-80, width + 10);
      const CoverMask::Bits bits = random() & random();
      mask.coverBits(top + y, x, bits);
      for (int i = 0; i < 64; ++i)
        if ((bits >> i & 1) != 0 && grid.inside(x + i, y)) grid.at(static_cast<int>(x + i), y) = 1;
    }

    for (int check = 0; check < 4; ++check) {
      const int row = uniform(0, height - 1);
      const int from = uniform(0, width - 1), to = uniform(from, width - 1);
      int count = 0;
      for (int x = from; x <= to; ++x) count += grid.is(x, row);
      const auto cover = count == 0 ? CoverMask::Cover::None : count == to - from + 1 ? CoverMask::Cover::All : CoverMask::Cover::Some;
      ASSERT_EQ(mask.coverOf(top + row, from, to), cover) << "row " << row << " " << from << " … " << to;

      std::vector<std::pair<int, int>> runs, expected;
      mask.forEachUncovered(top + row, from, to, [&](int a, int b) { runs.emplace_back(a, b); });
      for (int x = from; x <= to; ++x) {
        if (grid.is(x, row)) continue;
        if (!expected.empty() && expected.back().second == x - 1) expected.back().second = x;
        else expected.emplace_back(x, x);
      }
      ASSERT_EQ(runs, expected);

      const std::int64_t x = uniform(-70, width + 5);
      CoverMask::Bits bits = 0;
      for (int i = 0; i < 64; ++i) bits |= CoverMask::Bits{grid.is(x + i, row)} << i;
      ASSERT_EQ(mask.bitsAt(top + row, x), bits) << "row " << row << " at " << x;

      bool full = true;
      for (int i = 0; i < width; ++i) full = full && grid.is(i, row);
      ASSERT_EQ(mask.rowFull(top + row), full);

      // A band is covered exactly where every block it touches is covered whole.
      const int band = row / CoverMask::bandRows;
      bool blocks = true;
      for (int bx = from / 8 * 8; bx <= to / 8 * 8 + 7; ++bx)
        for (int by = band * 8; by < band * 8 + 8; ++by) blocks = blocks && grid.is(bx, by);
      ASSERT_EQ(mask.bandCovered(top / CoverMask::bandRows + band, from, to), blocks) << "band " << band << " " << from << " … " << to;
    }
  }
  bool all = true;
  for (int y = 0; y < height; ++y) all = all && mask.rowFull(top + y);
  EXPECT_EQ(mask.full(), all);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CoverMaskTest,
                         ::testing::Values(std::tuple{150, 37, 0}, std::tuple{64, 8, 0}, std::tuple{13, 20, 0},
                                           std::tuple{200, 3, 0}, std::tuple{150, 37, 400}, std::tuple{70, 11, 8}));

// Covering everything, in runs and in words, makes the mask full.
TEST(CoverMask, CoveringEveryPixelMakesItFull) {
  CoverMask runs(130, 9), words(130, 9);
  for (int y = 0; y < 9; ++y) {
    runs.cover(y, 0, 60);
    runs.cover(y, 61, 129);
    for (int x = -10; x < 130; x += 50) words.coverBits(y, x, ~CoverMask::Bits{0});
  }
  EXPECT_TRUE(runs.full());
  EXPECT_TRUE(words.full());
  EXPECT_TRUE(runs.bandCovered(0, 0, 129) && runs.bandCovered(1, 0, 129));
}

}  // namespace
}  // namespace goldspiral
