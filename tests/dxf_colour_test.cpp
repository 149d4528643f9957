// The indexed colour given beside each DXF entity's true colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "vector/dxf_colour_index.h"

namespace goldspiral {
namespace {

int channelDistance(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift : {16, 8, 0}) most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return most;
}

TEST(DxfColourIndex, EveryIndexedColourIsItsOwnNearest) {
  for (int index = 1; index <= 255; ++index)
    EXPECT_EQ(indexedColour(nearestColourIndex(indexedColour(index))), indexedColour(index)) << index;
}

TEST(DxfColourIndex, TheProgramsColoursTakeTheIndexThatShowsThem) {
  struct Case {
    std::uint32_t rgb;
    int index;
  };
  const Case cases[] = {
      {0xFF0000, 1},    // the circles' default red: the first of its two indices
      {0xFFFFFF, 255},  // white is 255, never 7, which paper shows black
      {0x000000, 7},    // black is 7
      {0x00FF00, 3},
      {0x0000FF, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(nearestColourIndex(c.rgb), c.index) << std::hex << c.rgb;
}

TEST(DxfColourIndex, AnyColourIsShownNearIt) {
  // The table's grid leaves no colour further than this from an index, on any channel.
  std::uint32_t seed = 12345;
  for (int n = 0; n < 2000; ++n) {
    seed = seed * 1664525u + 1013904223u;
    const std::uint32_t rgb = seed >> 8;
    EXPECT_LE(channelDistance(indexedColour(nearestColourIndex(rgb)), rgb), 80) << std::hex << rgb;
  }
}

}  // namespace
}  // namespace goldspiral
