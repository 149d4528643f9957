// Every field at its extremes, one at a time: each drawing ends with a picture or one of the
// program's own errors, and the canvas draws normally afterwards.
#include <gtest/gtest.h>

#include <set>

#include "raster/raster_canvas.h"
#include "drawing/picture_geometry.h"
#include "drawing_fixture.h"

namespace goldspiral::testing {
namespace {

const char* const extremes[] = {"0",          "1",           "-1",        "2",         "-2",        "4",
                                "5",          "2147483647",  "-2147483648", "$7FFFFFFF", "$80000000", "$FFFFFFFF",
                                "0x7ffffffe", "10001",       "-10001",    "100000",    "200000",    "-100000"};

TEST(ExtremeValues, EachFieldEndsInAPictureOrOurOwnError) {
  Picture picture(pictureSize, pictureSize);
  TextPainter text;
  RasterCanvas canvas(picture, text);
  const std::set<std::string> known = {"不正な浮動小数点数演算命令", "円の数（n=）は 10001 までにしてね"};
  for (const FieldInfo& field : fieldTable)
    for (const char* value : extremes)
      for (bool numbered : {true, false}) {
        try {
          drawSpiral(readParameters(fieldsWith({{field.field, value}}), numbered), canvas, [](const std::string&) {});
        } catch (const UserError& e) {
          EXPECT_TRUE(known.count(e.what())) << field.control << "=" << value << ": " << e.what();
        }
      }
  drawSpiral(readParameters(FieldTexts{}, true), canvas, [](const std::string&) {});
  EXPECT_EQ(picture.at(2, 2), 0xFF000000u);
  EXPECT_EQ(picture.at(765, 400), 0xFFFF0000u);
}

}  // namespace
}  // namespace goldspiral::testing
