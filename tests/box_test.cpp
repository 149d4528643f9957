// Pixel boxes: the one empty test under union, intersection and clipping, where a box is empty
// in other ways than nothing() and where its bounds lie at the 32-bit and 2^16 / 2^17 edges.
#include <gtest/gtest.h>

#include <cstdint>

#include "geometry/box.h"
#include "same_box.h"

namespace goldspiral {
namespace {

constexpr std::int64_t min32 = INT32_MIN, max32 = INT32_MAX;
// Empty in every way a box can be: the empty box made, reversed, by its rows only, by its
// columns only.
constexpr CoveredBox nothing = CoveredBox::nothing(), reversed{10, 10, 9, 9}, noRows{0, 5, 10, 4}, noColumns{5, 0, 4, 10};

TEST(PixelBox, EmptyBoxesAddNothingToAUnionWhateverTheirBounds) {
  struct Case {
    CoveredBox a, b, united;
    int line;
  };
  const Case cases[] = {
      {nothing, {10, 20, 30, 40}, {10, 20, 30, 40}, __LINE__},  // not {0, 0, 30, 40}
      {{10, 20, 30, 40}, nothing, {10, 20, 30, 40}, __LINE__},
      {reversed, {100, 100, 200, 200}, {100, 100, 200, 200}, __LINE__},
      {noRows, {20, 20, 30, 30}, {20, 20, 30, 30}, __LINE__},
      {{20, 20, 30, 30}, noColumns, {20, 20, 30, 30}, __LINE__},
      {nothing, reversed, nothing, __LINE__},
      {noRows, noColumns, nothing, __LINE__},
      {{0, 0, 0, 0}, {799, 799, 799, 799}, {0, 0, 799, 799}, __LINE__},
      {{-5, 3, -5, 3}, {-7, 1, -6, 1}, {-7, 1, -5, 3}, __LINE__},
      // Hulls wider than 32 bits: a glyph's box moved to a pen beyond them.
      {{min32, 0, min32, 0}, {max32, 5, max32 + 100, 5}, {min32, 0, max32 + 100, 5}, __LINE__},
  };
  for (const Case& c : cases) {
    expectSameBox(c.a.united(c.b), c.united, c.line);
    expectSameBox(c.b.united(c.a), c.united, c.line);
  }
  // A union built up from nothing, as the shown part of a text is, row by row.
  LoopRange shows = LoopRange::nothing();
  for (const LoopRange& run : {LoopRange{3, 7, 9, 7}, LoopRange{1, 8, 4, 8}, LoopRange{2, 9, 1, 9}, LoopRange{6, 12, 6, 12}})
    shows = shows.united(run);
  expectSameBox(shows, LoopRange{1, 7, 9, 12}, __LINE__);
}

TEST(PixelBox, IntersectionsShareOnlyPixelsOfBoth) {
  struct Case {
    CoveredBox a, b, intersected;
    int line;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {11, 0, 20, 10}, nothing, __LINE__},  // side by side
      {{0, 0, 10, 10}, {0, 11, 10, 20}, nothing, __LINE__},  // one above the other
      {{0, 0, 10, 10}, {10, 10, 20, 20}, {10, 10, 10, 10}, __LINE__},
      {nothing, {-100, -100, 100, 100}, nothing, __LINE__},
      {noRows, {0, 0, 10, 10}, nothing, __LINE__},
      {noColumns, {0, 0, 10, 10}, nothing, __LINE__},
      {{min32, min32, max32, max32}, {0, 0, 799, 799}, {0, 0, 799, 799}, __LINE__},
      {{-65536, 10, 65534, 20}, {65534, 0, 131070, 15}, {65534, 10, 65534, 15}, __LINE__},
  };
  for (const Case& c : cases) {
    expectSameBox(c.a.intersected(c.b), c.intersected, c.line);
    expectSameBox(c.b.intersected(c.a), c.intersected, c.line);
  }
}

// Shapes' boxes from their corners, clipped to the picture: whole 32-bit ranges (whose widths
// need 64 bits), boxes 2^16 and 2^17 wide, and boxes one pixel inside or outside an edge.
TEST(PixelBox, ShapesBoxesClipToThePictureAtEveryEdge) {
  struct Case {
    CoveredBox box;
    int size;
    LoopRange clipped;
    std::int64_t width;  // of the box before clipping, where it is not empty
    int line;
  };
  const LoopRange none = LoopRange::nothing(), picture{0, 0, 799, 799};
  const Case cases[] = {
      {coveredBox(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), 800, picture, (std::int64_t{1} << 32) - 2, __LINE__},
      {withPen(coveredBox(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX)), 800, picture, (std::int64_t{1} << 32) - 1, __LINE__},
      {coveredBox(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN), 32768, {0, 0, 32767, 32767}, (std::int64_t{1} << 32) - 2, __LINE__},
      {coveredBox(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX), 800, none, 0, __LINE__},
      {withPen(coveredBox(INT32_MAX - 1, 0, INT32_MAX, 10)), 800, none, 1, __LINE__},
      {coveredBox(INT32_MIN, 0, INT32_MIN + 2, 10), 800, none, 1, __LINE__},
      {insidePen(coveredBox(0, 0, 3, 3)), 800, none, 0, __LINE__},
      {coveredBox(-65536, -65536, 65536, 65536), 800, picture, 131071, __LINE__},
      {coveredBox(-131072, -65536, 131072, 65536), 32768, {0, 0, 32767, 32767}, 262143, __LINE__},
      {coveredBox(799, 0, 801, 131072), 800, {799, 0, 799, 799}, 1, __LINE__},
      {coveredBox(800, 0, 900, 10), 800, none, 99, __LINE__},
      {coveredBox(-131072, 5, 1, 7), 800, none, 131072, __LINE__},
      {coveredBox(-131072, 5, 2, 7), 800, {0, 5, 0, 5}, 131073, __LINE__},
      {coveredBox(0, -65538, 10, 0), 800, none, 9, __LINE__},
      {coveredBox(0, 798, 10, 131073), 800, {0, 798, 8, 799}, 9, __LINE__},
  };
  for (const Case& c : cases) {
    expectSameBox(clipToPicture(c.box, c.size, c.size), c.clipped, c.line);
    EXPECT_EQ(c.box.empty() ? 0 : c.box.width(), c.width) << "case on line " << c.line;
  }
}

}  // namespace
}  // namespace goldspiral
