// Rounding half to even into 64 bits, exact quotients, and the 32-bit wrap of the drawing.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "drawing/golden_angle.h"
#include "drawing/rounding.h"
#include "drawing/drawing_errors.h"

namespace goldspiral {
namespace {

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
  const std::pair<long double, std::int64_t> cases[] = {
      {2.5L, 2},   {3.5L, 4},   {-0.5L, 0},  {-1.5L, -2}, {-2.5L, -2}, {0.49999999999L, 0},
      {67.55L, 68}, {-67.55L, -68}, {1e18L, 1000000000000000000}, {-9223372036854775808.0L, INT64_MIN}};
  // 2.5, -0.5 and -2.5 go toward zero to the even neighbour while 3.5 and -1.5 go away from it;
  // 67.55 is no exact tie in binary, so it goes to the nearest, 68.
  for (const auto& [value, expected] : cases) EXPECT_EQ(roundHalfEven(value), expected) << double(value);
}

TEST(RoundHalfEven, OutsideSixtyFourBitsIsTheInvalidOperation) {
  // 2^63 and a value below INT64_MIN lie outside int64, as do the huge, infinite and NaN inputs;
  // each must throw InvalidOperationError with this exact message.
  for (long double v : {9223372036854775808.0L, -9223372036854777856.0L, 1e300L,
                        std::numeric_limits<long double>::infinity(), std::numeric_limits<long double>::quiet_NaN()}) {
    try {
      roundHalfEven(v);
      FAIL() << "rounded " << double(v);
    } catch (const InvalidOperationError& e) {
      EXPECT_STREQ(e.what(), "不正な浮動小数点数演算命令");
    }
  }
  // A value just inside the range still rounds, to itself.
  EXPECT_EQ(roundHalfEven(9223372036854775807.0L - 1024.0L), 9223372036854774783);
}

TEST(RoundQuotientHalfEven, IsExactAtTies) {
  struct Case {
    std::int64_t num, den, expected;
  };
  // 315/10 = 31.5 goes up to 32 but 605/10 = 60.5 goes down to 60; 15/4 = 3.75 is no tie and gives
  // 4; 11 × INT32_MAX / 10 gives 2362232012, past 32 bits.
  for (const Case c : {Case{7 * 45, 10, 32}, Case{11 * 55, 10, 60}, Case{7 * 55, 10, 38}, Case{9 * 55, 10, 50},
                       Case{3 * 5, 4, 4}, Case{7 * 5, 10, 4}, Case{-35, 10, -4}, Case{-25, 10, -2}, Case{-26, 10, -3},
                       Case{6 * 68, 5, 82}, Case{11 * 70, 10, 77}, Case{0, 10, 0},
                       Case{11LL * INT32_MAX, 10, 2362232012}, Case{7LL * INT32_MIN, 10, -1503238554}})
    EXPECT_EQ(roundQuotientHalfEven(c.num, c.den), c.expected) << c.num << "/" << c.den;
}

TEST(ThirtyTwoBitArithmetic, WrapsWithoutOverflow) {
  EXPECT_EQ(low32(0x1'0000'0005LL), 5);
  // The quotient above, wrapped: 2362232012 − 2^32 = −1932735284.
  EXPECT_EQ(low32(2362232012LL), -1932735284);
  EXPECT_EQ(low32(-1), -1);
  EXPECT_EQ(add32(INT32_MAX, 400), INT32_MIN + 399);
  EXPECT_EQ(sub32(INT32_MIN, 1), INT32_MAX);
}

TEST(GoldenAngle, IsTheDoubleNearestTheAngle) {
  const double theta = goldenAngle();
  // Pins the exact bits of the double, not just a value close to it.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(theta), 0x4003331FEBFA4BFCull);
  EXPECT_EQ(theta, 2.3999632297286535);
  EXPECT_EQ(angleCaption(theta), "1375078");
}

}  // namespace
}  // namespace goldspiral
