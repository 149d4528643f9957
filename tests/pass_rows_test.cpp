// The rows a pass over part of the picture works on.
#include <gtest/gtest.h>

#include <cstdint>

#include "geometry/box.h"
#include "raster/picture.h"
#include "same_box.h"
#include "visibility/pass_rows.h"

namespace goldspiral {
namespace {

// A band of the picture and a pass over rows of it hold the same part of a box: every column,
// only the band's rows.
TEST(PixelBox, BandsHoldOnlyTheirRows) {
  Picture band(800, 800, 400, 8), whole(800, 800);
  const PassRows passRows(whole, false, 400, 407);
  struct Case {
    CoveredBox box;
    LoopRange held;
    int line;
  };
  const LoopRange none = LoopRange::nothing();
  const Case cases[] = {
      {{0, 0, 799, 799}, {0, 400, 799, 407}, __LINE__},
      {coveredBox(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), {0, 400, 799, 407}, __LINE__},
      {{0, 0, 799, 399}, none, __LINE__},
      {{0, 408, 799, 799}, none, __LINE__},
      {{-5, 405, 3, 410}, {0, 405, 3, 407}, __LINE__},
      {{400, 407, 400, 407}, {400, 407, 400, 407}, __LINE__},
      {{800, 400, 900, 407}, none, __LINE__},
      {CoveredBox::nothing(), none, __LINE__},
      {{0, 5, 10, 4}, none, __LINE__},  // no rows
  };
  for (const Case& c : cases) {
    expectSameBox(band.held(c.box), c.held, c.line);
    expectSameBox(passRows.inRows(c.box), c.held, c.line);
  }
  expectSameBox(band.heldBox(), LoopRange{0, 400, 799, 407}, __LINE__);
}

}  // namespace
}  // namespace goldspiral
