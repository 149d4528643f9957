// The spiral drawing as the canvas receives it: boxes, colours, order, errors.
#include <gtest/gtest.h>

#include "drawing_fixture.h"
#include "default_drawing.h"

namespace goldspiral::testing {
namespace {

using Kind = PaintOp::Kind;

// The default fields paint a background rectangle first, then defaults::circles ellipses. circleOf
// turns a box into a centre and radius. The radius shrinks along the chain, from 68 at circles[1]
// to 4 at circles[78]. The last circle, circles[199], is a box of no size at (400, 400).
TEST(Spiral, DefaultDrawing) {
  const DrawingRun run = runDrawing(FieldTexts{});
  ASSERT_FALSE(run.error);
  ASSERT_FALSE(run.ops.empty());
  const PaintOp& background = run.ops.front();
  EXPECT_EQ(background.kind, Kind::Rectangle);
  EXPECT_EQ(std::tie(background.x1, background.y1, background.x2, background.y2, background.colour),
            std::make_tuple(0, 0, 801, 801, 0));

  const auto circles = run.ellipses();
  ASSERT_EQ(circles.size(), defaults::circles);
  EXPECT_EQ(std::tie(circles[0].x1, circles[0].y1, circles[0].x2, circles[0].y2),
            std::make_tuple(defaults::firstX1, defaults::firstY1, defaults::firstX2, defaults::firstY2));
  // Colour 255 is red because red is the low byte, as the packing red + green * 256 + blue * 65536
  // in ColoursPackUnmaskedAndSpill shows.
  for (const PaintOp& c : circles) EXPECT_EQ(c.colour, 255);  // red
  EXPECT_EQ(circleOf(circles[1]), (Circle{187, 204, 68}));
  EXPECT_EQ(circleOf(circles[2]), (Circle{424, 678, 65}));
  EXPECT_EQ(circleOf(circles[9]), (Circle{199, 317, 51}));
  EXPECT_EQ(circleOf(circles[10]), (Circle{489, 590, 49}));
  EXPECT_EQ(circleOf(circles[77]), (Circle{384, 390, 5}));
  EXPECT_EQ(circleOf(circles[78]), (Circle{405, 418, 4}));
  EXPECT_EQ(std::tie(circles[199].x1, circles[199].y1, circles[199].x2, circles[199].y2),
            std::make_tuple(400, 400, 400, 400));

  // The caption comes right after the first circle and its label.
  ASSERT_GE(run.ops.size(), 4u);
  // The order is ops[0] background, ops[1] first circle, ops[2] its label and ops[3] the caption.
  // The caption is set once circle 1 is labelled, not after the whole chain, so a drawing that
  // stops early still has its caption.
  EXPECT_EQ(run.ops[1].kind, Kind::Ellipse);
  EXPECT_EQ(run.ops[2].kind, Kind::Text);
  EXPECT_EQ(run.ops[3].kind, Kind::Caption);
  EXPECT_EQ(run.ops[3].text, defaults::caption);
}

// Any count below 2, including 0, negatives and INT32_MIN, still draws exactly one circle labelled
// "1" with a caption and no error. A count of 2 draws two circles, so 1 is a floor, not a fixed
// size.
TEST(Spiral, FewCirclesStillDrawTheFirstAndSetTheCaption) {
  for (const char* n : {"1", "0", "-3", "-2147483648"}) {
    const DrawingRun run = runDrawing(fieldsWith({{Field::Count, n}}));
    EXPECT_FALSE(run.error);
    EXPECT_EQ(run.ellipses().size(), 1u) << "n=" << n;
    ASSERT_EQ(run.texts().size(), 1u) << "n=" << n;
    EXPECT_EQ(run.texts()[0].text, "1");
    EXPECT_EQ(run.of(Kind::Caption).size(), 1u);
  }
  EXPECT_EQ(runDrawing(fieldsWith({{Field::Count, "2"}})).ellipses().size(), 2u);
}

// The ratio field is in 100000ths, so "0" is a ratio of 0. Every circle after the first has no
// distance and no radius, and collapses to the box (400, 400, 400, 400). Only circle 1 gets a
// number.
TEST(Spiral, RatioZeroPutsEveryFurtherCircleAtTheCentreEmpty) {
  const DrawingRun run = runDrawing(fieldsWith({{Field::Ratio, "0"}}));
  const auto circles = run.ellipses();
  ASSERT_EQ(circles.size(), 200u);
  for (std::size_t k = 1; k < circles.size(); ++k)
    EXPECT_EQ(std::tie(circles[k].x1, circles[k].y1, circles[k].x2, circles[k].y2), std::make_tuple(400, 400, 400, 400));
  EXPECT_EQ(run.texts().size(), 1u);
}

// "100000" is a ratio of exactly 1, so every radius stays 70. Circle 2's box (109, 127)-(249, 267)
// is 140 wide, twice that radius.
TEST(Spiral, RatioOneKeepsDistanceAndRadius) {
  const auto circles = runDrawing(fieldsWith({{Field::Ratio, "100000"}})).ellipses();
  ASSERT_EQ(circles.size(), 200u);
  EXPECT_EQ(std::tie(circles[1].x1, circles[1].y1, circles[1].x2, circles[1].y2), std::make_tuple(109, 127, 249, 267));
  for (const PaintOp& c : circles) EXPECT_EQ(circleOf(c).r, 70);
}

// With a ratio of 2 the circles grow until the drawing stops at the fifty-sixth circle, so only 55
// ellipses are painted. The reported error is the floating-point message, and the caption is
// already there because it follows circle 1.
TEST(Spiral, RatioTwoStopsAtTheFiftySixthCircle) {
  const DrawingRun run = runDrawing(fieldsWith({{Field::Ratio, "200000"}}));
  EXPECT_EQ(run.ellipses().size(), 55u);
  ASSERT_TRUE(run.error);
  EXPECT_EQ(*run.error, "不正な浮動小数点数演算命令");
  EXPECT_EQ(run.of(Kind::Caption).size(), 1u);
}

// A ratio of -0.965 makes the box's corners swap on odd circles and turn back on even ones.
TEST(Spiral, NegativeRatioReversesEveryOtherBox) {
  const auto circles = runDrawing(fieldsWith({{Field::Ratio, "-96500"}})).ellipses();
  ASSERT_EQ(circles.size(), 200u);
  EXPECT_GT(circles[1].x1, circles[1].x2);  // rr < 0
  EXPECT_GT(circles[1].y1, circles[1].y2);
  EXPECT_LT(circles[2].x1, circles[2].x2);
}

// With X0 and Y0 at 0 every later circle keeps the centre (400, 400), and each radius is no larger
// than the one before it.
TEST(Spiral, CentredSpiralShrinksInPlace) {
  const auto circles = runDrawing(fieldsWith({{Field::X0, "0"}, {Field::Y0, "0"}})).ellipses();
  ASSERT_EQ(circles.size(), 200u);
  for (std::size_t k = 1; k < circles.size(); ++k) {
    EXPECT_EQ(circleOf(circles[k]).cx, 400);
    EXPECT_EQ(circleOf(circles[k]).cy, 400);
    EXPECT_LE(circleOf(circles[k]).r, circleOf(circles[k - 1]).r);
  }
}

TEST(Spiral, ColoursPackUnmaskedAndSpill) {
  // Circle colour from Edit4..6, background from Edit12..14; 256 red spills into green.
  const DrawingRun run = runDrawing(fieldsWith({{Field::CircleRed, "256"}, {Field::CircleGreen, "1"}, {Field::CircleBlue, "2"}, {Field::BackgroundRed, "-1"}, {Field::BackgroundGreen, "0"}, {Field::BackgroundBlue, "0"}}));
  // Background red -1 with green and blue 0 packs to -1, since no channel is masked to 0..255.
  EXPECT_EQ(run.ops.front().colour, -1);
  EXPECT_EQ(run.ellipses().front().colour, 2 * 65536 + 1 * 256 + 256);
  // The blue channel is multiplied by 65536 in 32 bits, so 2147483647 wraps modulo 2^32 instead of
  // being clamped.
  const DrawingRun wrapped = runDrawing(fieldsWith({{Field::BackgroundBlue, "2147483647"}}));  // blue * 65536 wraps
  EXPECT_EQ(wrapped.ops.front().colour, static_cast<Colour>(2147483647u * 65536u));
}

// The fields are parsed in table order, and the first text that is not an integer is reported,
// quoted, before anything is painted. An empty text and " 1 " with spaces are both refused. Radius
// is reported ahead of CircleBlue, so Radius comes first in the table. Count 10002 loses to
// NumberGreen "q", so the count limit is checked only after every field has parsed.
TEST(Spiral, FirstBadFieldInTableOrderIsReportedAndNothingIsPainted) {
  struct Case {
    FieldTexts texts;
    const char* message;
  };
  const Case cases[] = {
      {fieldsWith({{Field::X0, ""}}), "'' は整数ではありません"},
      {fieldsWith({{Field::NumberRed, "abc"}}), "'abc' は整数ではありません"},
      {fieldsWith({{Field::BackgroundBlue, " 1 "}}), "' 1 ' は整数ではありません"},
      {fieldsWith({{Field::CircleBlue, "x"}, {Field::Radius, "7.5"}}), "'7.5' は整数ではありません"},
      {fieldsWith({{Field::Count, "10002"}, {Field::NumberGreen, "q"}}), "'q' は整数ではありません"},
  };
  for (const Case& c : cases) {
    const DrawingRun run = runDrawing(c.texts);
    ASSERT_TRUE(run.error);
    EXPECT_EQ(*run.error, c.message);
    EXPECT_TRUE(run.ops.empty());
  }
}

// 10001 circles are accepted, with a ratio of 1 so none of them grow. 10002 and INT32_MAX get the
// limit message and no operations at all.
TEST(Spiral, MoreCirclesThanADrawingHoldsAreRefusedBeforePainting) {
  EXPECT_EQ(runDrawing(fieldsWith({{Field::Count, "10001"}, {Field::Ratio, "100000"}})).ellipses().size(), 10001u);
  for (const char* n : {"10002", "2147483647"}) {
    const DrawingRun run = runDrawing(fieldsWith({{Field::Count, n}}));
    ASSERT_TRUE(run.error);
    EXPECT_EQ(*run.error, "円の数（n=）は 10001 までにしてね");
    EXPECT_TRUE(run.ops.empty());
  }
}

TEST(Spiral, DrawingTwiceGivesTheSameOperations) {
  const DrawingRun a = runDrawing(FieldTexts{}), b = runDrawing(FieldTexts{});
  ASSERT_EQ(a.ops.size(), b.ops.size());
  // The drawing is deterministic: each operation's trace line matches the other run's, in the same
  // order.
  for (std::size_t i = 0; i < a.ops.size(); ++i) EXPECT_EQ(traceLine(a.ops[i]), traceLine(b.ops[i]));
}

// The canvas state each operation sees: the pen clear, the brush solid for every circle.
class StateCheckingCanvas : public Canvas {
 public:
  // rectangle and ellipse both go through check(), so shapes counts the background plus every
  // circle.
  void rectangle(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { check(); }
  void ellipse(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { check(); }
  // Labels are only required to have a clear brush; the pen style is not checked for text.
  void textOut(std::int32_t, std::int32_t, std::string_view) override {
    EXPECT_EQ(brushStyle(), BrushStyle::Clear);
    ++texts;
  }
  int shapes = 0, texts = 0;

 private:
  void check() {
    EXPECT_EQ(penStyle(), PenStyle::Clear);
    EXPECT_EQ(brushStyle(), BrushStyle::Solid);
    ++shapes;
  }
};

TEST(Spiral, EveryShapeIsFilledWithoutOutlineAndEveryLabelWrittenClear) {
  StateCheckingCanvas canvas;
  // The error callback discards messages, so only the canvas counters show what was drawn.
  drawSpiral(readParameters(FieldTexts{}, true), canvas, [](const std::string&) {});
  // One background rectangle plus one ellipse per default circle.
  EXPECT_EQ(canvas.shapes, 1 + static_cast<int>(defaults::circles));
  EXPECT_EQ(canvas.texts, static_cast<int>(defaults::labels));
}

}  // namespace
}  // namespace goldspiral::testing
