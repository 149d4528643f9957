// Pixel boxes in tests: printed by their bounds, and compared by emptiness first, so that every
// empty box is the same empty box.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "geometry/box.h"

namespace goldspiral {

template <class Coordinate>
void PrintTo(const PixelBox<Coordinate>& box, std::ostream* out) {
  *out << "{" << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom << "}";
}

template <class Coordinate>
void expectSameBox(const PixelBox<Coordinate>& actual, const PixelBox<Coordinate>& expected, int line) {
  SCOPED_TRACE(::testing::Message() << "case on line " << line);
  ASSERT_EQ(actual.empty(), expected.empty()) << ::testing::PrintToString(actual);
  if (!expected.empty()) {
    EXPECT_EQ(actual, expected);
  }
}

}  // namespace goldspiral
