// Ellipse spans and the reach table: each row's span against the per-pixel rule, at every size
// from a pixel to the 32-bit edge.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "geometry/box.h"
#include "geometry/ellipse_spans.h"
#include "geometry/reach_table.h"

namespace goldspiral {
namespace {

// Span rows against the per-pixel rule on seeded random boxes, small and large, in and out.
TEST(EllipseSpans, AgreeWithThePerPixelRule) {
  std::mt19937 random(20261216);
  std::uniform_int_distribution<int> corner(-60, 120), size(0, 90);
  for (int round = 0; round < 3000; ++round) {
    const int x1 = corner(random), y1 = corner(random);
    const CoveredBox box = coveredBox(x1, y1, x1 + size(random) - 10, y1 + size(random) - 10);
    const EllipseSpans spans(box);
    for (int y = -70; y < 220; ++y) {
      const auto row = spans.row(y);
      for (int x = -70; x < 220; ++x) {
        const bool inSpan = row && x >= row->first && x <= row->second;
        ASSERT_EQ(inSpan, ellipseCoversPixel(box, x, y))
            << "box " << box.left << "," << box.top << " " << box.right << "," << box.bottom << " at " << x << "," << y;
      }
    }
  }
}

// Boxes whose sides lie around 2^16 and 2^17 pixels (a radius the field reaches), where the
// exact test's terms pass 64 bits: every row's span against the per-pixel rule at its ends,
// square, half as high, and the same height with a new width, at both parities of the centre.
TEST(EllipseSpans, BoxesAroundTwoToTheSixteenAndSeventeenFollowThePerPixelRule) {
  struct Size {
    std::int64_t w, h;
  };
  std::vector<Size> sizes;
  for (const std::int64_t w : {65535, 65536, 65537, 98304, 131071, 131072, 131073}) {
    sizes.push_back({w, w});
    sizes.push_back({w, w / 2});
    sizes.push_back({w + 3, w});  // the same height, a new width
    sizes.push_back({w, 300});
    sizes.push_back({300, w});
  }
  for (const Size& size : sizes)
    for (const std::int64_t left : {-size.w / 2, std::int64_t{-7}}) {
      const std::int64_t top = -size.h / 3;
      const CoveredBox box{left, top, left + size.w - 1, top + size.h - 1};
      const EllipseSpans spans(box);
      const std::int64_t centre = (box.left + box.right) / 2;
      for (std::int64_t y = box.top - 1; y <= box.bottom + 1; ++y) {
        const auto row = spans.row(y);
#define AT size.w << " x " << size.h << " at " << left << ", row " << y
        if (!row) {
          ASSERT_FALSE(ellipseCoversPixel(box, centre, y)) << AT;
          continue;
        }
        ASSERT_TRUE(ellipseCoversPixel(box, row->first, y)) << AT;
        ASSERT_TRUE(ellipseCoversPixel(box, row->second, y)) << AT;
        ASSERT_FALSE(ellipseCoversPixel(box, row->first - 1, y)) << AT;
        ASSERT_FALSE(ellipseCoversPixel(box, row->second + 1, y)) << AT;
#undef AT
      }
    }
}

// The reach table against each row worked out alone, over sizes that repeat, change height,
// change width at the same height, and pass the table's limits.
TEST(ReachTable, GivesEveryRowsReachAsWorkedOutAlone) {
  ReachTable table;
  const std::pair<std::int64_t, std::int64_t> sequence[] = {
      {100, 100}, {100, 100}, {101, 100}, {57, 100}, {57, 101}, {1, 1},     {2, 1},    {1, 2},
      {4096, 4096}, {4097, 4096}, {5000, 333}, {70000, 333}, {333, 4095}, {333, 4097}, {100, 100}};
  for (const auto& [w, h] : sequence) {
    const CoveredBox box{-3, 5, -3 + w - 1, 5 + h - 1};
    const EllipseSpans spans(box);
    const std::int64_t* reaches = table.reachesOf(spans, box.top, h);
    if (reaches == nullptr) {
      EXPECT_GT(h, 4096) << w << " x " << h << ": only a shape too tall goes without a table when all of it shows";
      continue;
    }
    for (std::int64_t y = box.top; y <= box.bottom; ++y)
      ASSERT_EQ(reaches[y - box.top], spans.reach(spans.rowOffset(y))) << w << " x " << h << ", row " << y;
  }
}

TEST(EllipseSpans, StayExactForHugeBoxes) {
  const CoveredBox box = coveredBox(INT32_MIN, -5, INT32_MAX, 805);
  const EllipseSpans spans(box);
  for (std::int64_t y : {-5LL, 0LL, 400LL, 802LL, 803LL}) {
    const auto row = spans.row(y);
    ASSERT_TRUE(row);
    for (std::int64_t x : {row->first - 1, row->first, row->second, row->second + 1})
      EXPECT_EQ(ellipseCoversPixel(box, x, y), x >= row->first && x <= row->second) << x << "," << y;
  }
  EXPECT_FALSE(spans.row(804));
}

}  // namespace
}  // namespace goldspiral
