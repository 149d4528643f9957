// Circle numbers: font sizes, places, and which circles get one.
#include <gtest/gtest.h>

#include <map>

#include "drawing/numbering.h"
#include "drawing_fixture.h"
#include "default_drawing.h"

namespace goldspiral::testing {
namespace {

// One number's place and font size, compared as a whole so that a failing check prints all three
// values together.
struct Label {
  std::int32_t x, y, size;
  bool operator==(const Label&) const = default;
};

// Keys each drawn number by its text, so a number drawn twice keeps only the last place it was
// drawn.
std::map<std::string, Label> labelsByText(const DrawingRun& run) {
  std::map<std::string, Label> out;
  for (const PaintOp& t : run.texts()) out[t.text] = {t.x1, t.y1, t.size};
  return out;
}

// With empty fields, the drawing numbers its circles 1 to defaults::labels, in drawing order and
// all in white.
TEST(Numbering, DefaultDrawingLabels) {
  const DrawingRun run = runDrawing(FieldTexts{});
  const auto texts = run.texts();
  ASSERT_EQ(texts.size(), defaults::labels);
  EXPECT_EQ(texts.back().text, std::to_string(defaults::labels));
  for (std::size_t k = 0; k < texts.size(); ++k) {
    EXPECT_EQ(texts[k].text, std::to_string(k + 1));
    EXPECT_EQ(texts[k].colour, 0xFFFFFF);
  }
  const auto labels = labelsByText(run);
  EXPECT_EQ(labels.at("1"), (Label{defaults::firstLabelX, defaults::firstLabelY, defaults::firstLabelSize}));
  EXPECT_EQ(labels.at("2"), (Label{139, 153, 82}));
  EXPECT_EQ(labels.at("3"), (Label{378, 629, 78}));
  EXPECT_EQ(labels.at("10"), (Label{163, 279, 51}));
  EXPECT_EQ(labels.at("11"), (Label{455, 553, 49}));
  EXPECT_EQ(labels.at("78"), (Label{380, 386, 5}));
}

// With ratio 100000 all 200 circles are numbered, and the size depends only on the digit band: 77
// for 1, 84 for 2 to 9, 70 for 10 to 99, and 49 from 100 on.
TEST(Numbering, BandsFollowTheNumberOfDigits) {
  const auto texts = runDrawing(fieldsWith({{Field::Ratio, "100000"}})).texts();
  ASSERT_EQ(texts.size(), 200u);
  for (const PaintOp& t : texts) {
    const int k = std::stoi(t.text);
    const int want = k == 1 ? 77 : k <= 9 ? 84 : k <= 99 ? 70 : 49;
    EXPECT_EQ(t.size, want) << "number " << k;
  }
}

TEST(Numbering, TiesRoundToEvenOnTheExactProduct) {
  // r = 55: size round(60.5) = 60, offsets round(38.5) = 38 and round(49.5) = 50.
  const auto first = runDrawing(fieldsWith({{Field::X0, "55"}, {Field::Radius, "55"}, {Field::Count, "1"}})).texts();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ((Label{first[0].x1, first[0].y1, first[0].size}), (Label{455 - 38, 400 - 50, 60}));

  // rr = 45 in the hundreds band: size round(31.5) = 32; rr = 5: offsets 4 and 4.
  RecordingCanvas canvas;
  // Number 100 with rr 45 falls in the hundreds band; its text must come out as "100".
  labelCircle(canvas, 100, 500, 500, 45, 0);
  labelCircle(canvas, 2, 100, 100, 5, 0);
  ASSERT_EQ(canvas.ops().size(), 2u);
  EXPECT_EQ(canvas.ops()[0].size, 32);
  EXPECT_EQ(canvas.ops()[0].text, "100");
  EXPECT_EQ((Label{canvas.ops()[1].x1, canvas.ops()[1].y1, canvas.ops()[1].size}), (Label{96, 96, 6}));
}

// The first circle is numbered even at radius 1, 0 or -10, and its size still follows the radius:
// -10 gives -11.
TEST(Numbering, FirstCircleIsAlwaysLabelled) {
  for (const auto& [radius, size] : {std::pair{"1", 1}, {"0", 0}, {"-10", -11}}) {
    const auto texts = runDrawing(fieldsWith({{Field::Radius, radius}, {Field::Count, "1"}})).texts();
    ASSERT_EQ(texts.size(), 1u) << "r=" << radius;
    EXPECT_EQ(texts[0].size, size);
    EXPECT_EQ(texts[0].text, "1");
  }
}

// At rr 4 no text is drawn, yet the font size, the colour and a Clear brush (replacing Solid) are
// still set.
TEST(Numbering, SmallAndNegativeRadiiGetNoNumberButStillSetTheFont) {
  RecordingCanvas canvas;
  canvas.setBrushStyle(BrushStyle::Solid);
  labelCircle(canvas, 22, 400, 400, 4, 0x123456);
  EXPECT_TRUE(canvas.ops().empty());
  EXPECT_EQ(canvas.fontSize(), 4);
  EXPECT_EQ(canvas.fontColour(), 0x123456);
  EXPECT_EQ(canvas.brushStyle(), BrushStyle::Clear);

  // Ratio -96500 leaves only odd numbers drawn.
  const auto texts = runDrawing(fieldsWith({{Field::Ratio, "-96500"}})).texts();
  for (const PaintOp& t : texts) EXPECT_EQ(std::stoi(t.text) % 2, 1) << t.text;  // even numbers have rr < 0
}

// With readParameters' second argument false, no text op appears and the canvas keeps font size 8
// and colour 0.
TEST(Numbering, UnnumberedDrawingNeverTouchesTheFont) {
  RecordingCanvas canvas;
  drawSpiral(readParameters(FieldTexts{}, false), canvas, [](const std::string&) {});
  for (const PaintOp& op : canvas.ops()) EXPECT_NE(op.kind, PaintOp::Kind::Text);
  EXPECT_EQ(canvas.fontSize(), 8);
  EXPECT_EQ(canvas.fontColour(), 0);
}

}  // namespace
}  // namespace goldspiral::testing
