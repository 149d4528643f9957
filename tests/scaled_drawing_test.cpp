// The drawing at other sizes: every exact coordinate, radius and font size times size / 800,
// rounded as at 800; the same shapes, and the same stop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "canvas/recording_canvas.h"
#include "drawing/drawing_scale.h"
#include "drawing/numbering.h"
#include "drawing/parameters.h"
#include "drawing/spiral.h"
#include "drawing_fixture.h"
#include "errors/user_error.h"
#include "geometry/box.h"

namespace goldspiral::testing {
namespace {

DrawingRun runScaled(const FieldTexts& texts, int size, bool numbered = true) {
  DrawingRun run;
  RecordingCanvas canvas;
  try {
    drawSpiral(readParameters(texts, numbered), canvas, [&](const std::string& c) { canvas.recordCaption(c); },
               DrawingScale(size));
  } catch (const UserError& e) {
    run.error = e.what();
  }
  run.ops = canvas.ops();
  return run;
}

TEST(ScaledDrawing, FirstCircleAndLabelScaleExactly) {
  struct Case {
    int size;
    std::int32_t background;
    std::int32_t x1, y1, x2, y2;  // the first circle's box
    std::int32_t fontSize, textX, textY;
  };
  // The first circle is centred on (700, 400) with radius 70 at 800: exact values, so each
  // product is exact and only its rounding remains (1302.0, 674.0 at 1600; 81.375 -> 81).
  const Case cases[] = {
      {800, 801, 630, 330, 770, 470, 77, 651, 337},
      {1600, 1601, 1260, 660, 1540, 940, 154, 1302, 674},
      {400, 401, 315, 165, 385, 235, 38, 326, 168},  // 38.5 -> 38, 325.5 -> 326, 168.5 -> 168
      {100, 101, 79, 41, 96, 59, 10, 81, 42},        // 78.75, 41.25, 96.25, 58.75; 9.625; 81.375, 42.125
  };
  for (const Case& c : cases) {
    const DrawingRun run = runScaled(FieldTexts{}, c.size);
    ASSERT_GE(run.ops.size(), 3u);
    const PaintOp& fill = run.ops[0];
    EXPECT_EQ(std::make_tuple(fill.x1, fill.y1, fill.x2, fill.y2), std::make_tuple(0, 0, c.background, c.background));
    const PaintOp& first = run.ops[1];
    EXPECT_EQ(std::make_tuple(first.x1, first.y1, first.x2, first.y2), std::make_tuple(c.x1, c.y1, c.x2, c.y2))
        << "size " << c.size;
    const PaintOp& label = run.ops[2];
    EXPECT_EQ(std::make_tuple(label.size, label.x1, label.y1), std::make_tuple(c.fontSize, c.textX, c.textY))
        << "size " << c.size;
  }
}

// Ties at 800 are rounded to even there; at twice the size the exact value is a whole number.
TEST(ScaledDrawing, LabelsFromExactValuesNotRoundedOnes) {
  struct Case {
    int size;
    std::int32_t number, rr;
    std::int32_t fontSize, x, y;
  };
  const Case cases[] = {
      {800, 100, 45, 32, 468, 466},   // 31.5 -> 32, 500 - 32; 33.75 -> 34
      {1600, 100, 45, 63, 937, 932},  // 2 (500 - 31.5), 2 (500 - 33.75) = 932.5 -> 932
      {400, 100, 45, 16, 234, 233},   // 15.75, 234.25, 233.125
      {1600, 5, 45, 108, 937, 932},   // 6 * 45 / 5 * 2
      {1600, 50, 45, 90, 937, 932},
      {1600, 7, 4, 10, 0, 0},         // rr 4 gets no number at 800, nor at any size: the font is set
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    labelCircle(canvas, DrawingScale(c.size), c.number, {500, 0}, {500, 0}, {c.rr, 0}, 0);
    EXPECT_EQ(canvas.fontSize(), c.fontSize) << c.size << " " << c.number;
    if (c.rr <= 4) {
      EXPECT_TRUE(canvas.ops().empty());
      continue;
    }
    ASSERT_EQ(canvas.ops().size(), 1u);
    EXPECT_EQ(std::make_pair(canvas.ops()[0].x1, canvas.ops()[0].y1), std::make_pair(c.x, c.y)) << c.size << " " << c.number;
  }
}

// Each number carries its exact place and size, from the exact centre and radius at the size:
// the rounded place plus the exact place is the centre less 7/10 and 3/4 of the radius, and the
// font size plus its rest is the radius's share (6/5, 1 or 7/10 by the digits) at the size.
TEST(ScaledDrawing, NumbersCarryTheirExactPlaceAndSize) {
  struct Case {
    int size;
    std::int32_t number;
    Rounded cx, cy, r;
    double sizeShare;
  };
  const Case cases[] = {
      {800, 100, {500, 0.25L}, {400, -0.375L}, {45, 0.3L}, 0.7},
      {1000, 7, {300, -0.125L}, {320, 0.5L}, {21, -0.45L}, 1.2},
      {333, 42, {610, 0.4L}, {200, 0.1L}, {12, 0.2L}, 1.0},
      {4000, 512, {123, 0}, {456, 0}, {30, 0}, 0.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " " + std::to_string(c.number));
    RecordingCanvas canvas;
    labelCircle(canvas, DrawingScale(c.size), c.number, c.cx, c.cy, c.r, 0);
    ASSERT_EQ(canvas.ops().size(), 1u);
    const PaintOp& op = canvas.ops()[0];
    const double scale = c.size / 800.0, r = static_cast<double>(c.r.value + c.r.rest);
    EXPECT_NEAR(op.x1 + op.exact.dx, (static_cast<double>(c.cx.value + c.cx.rest) - 0.7 * r) * scale, 1e-4 * c.size / 800);
    EXPECT_NEAR(op.y1 + op.exact.dy, (static_cast<double>(c.cy.value + c.cy.rest) - 0.75 * r) * scale, 1e-4 * c.size / 800);
    EXPECT_NEAR(op.size + op.exact.dr, c.sizeShare * r * scale, 1e-4 * c.size / 800);
    EXPECT_LE(std::abs(op.exact.dx), 0.5f + 0.7f * 0.5f * scale);
    EXPECT_EQ(canvas.exactPlace(), ExactPlace{});  // not left on for what follows
  }
}

// The same operations at every size, and a drawing that stops at 800 stops at the same circle.
TEST(ScaledDrawing, SameShapesAndSameStopAtEverySize) {
  const FieldTexts cases[] = {FieldTexts{}, fieldsWith({{Field::Ratio, "200000"}}),
                              fieldsWith({{Field::Ratio, "-96500"}, {Field::Count, "500"}}),
                              fieldsWith({{Field::X0, "2147483647"}, {Field::Radius, "2147483647"}})};
  for (const FieldTexts& texts : cases) {
    const DrawingRun at800 = runDrawing(texts);
    for (const int size : {1, 799, 801, 1600, 32768}) {
      const DrawingRun scaled = runScaled(texts, size);
      EXPECT_EQ(scaled.error, at800.error) << size;
      ASSERT_EQ(scaled.ops.size(), at800.ops.size()) << size;
      for (std::size_t i = 0; i < at800.ops.size(); ++i) ASSERT_EQ(scaled.ops[i].kind, at800.ops[i].kind) << size << " op " << i;
      EXPECT_EQ(scaled.texts().size(), at800.texts().size());
    }
  }
}

// The scale's own limits.
TEST(ScaledDrawing, SizesOutsideOneToTheLimitAreRefused) {
  for (const int size : {0, -1, DrawingScale::maxSize + 1}) EXPECT_THROW(DrawingScale{size}, std::invalid_argument) << size;
  EXPECT_TRUE(DrawingScale().unity());
  EXPECT_EQ(DrawingScale(DrawingScale::maxSize).size(), 32768);
}

}  // namespace
}  // namespace goldspiral::testing

namespace goldspiral::testing {
namespace {

// A sweep of x0 one pixel of the 800-pixel drawing a frame, drawn at 200 pixels: every circle's
// exact centre moves a quarter of a pixel a frame, while its rounded box moves by whole pixels,
// standing still for some frames and jumping in others. The boxes are the sharp drawing's.
TEST(ScaledDrawing, ExactPlacesMoveByFractionsOfAPixelFrameToFrame) {
  const DrawingScale scale(200);
  std::vector<PaintOps> frames;
  for (int x0 = 100; x0 <= 108; ++x0) {
    RecordingCanvas canvas;
    drawSpiral(readParameters(fieldsWith({{Field::X0, std::to_string(x0)}, {Field::Count, "40"}}), true), canvas,
               [](const std::string&) {}, scale);
    frames.push_back(canvas.ops());
  }
  const auto centreX = [](const PaintOp& op) {
    const CoveredBox box = coveredBox(op.x1, op.y1, op.x2, op.y2);
    return (static_cast<double>(box.left) + static_cast<double>(box.right) + 1) / 2 + op.exact.dx;
  };
  const auto radius = [](const PaintOp& op) {
    const CoveredBox box = coveredBox(op.x1, op.y1, op.x2, op.y2);
    return (static_cast<double>(box.right) - static_cast<double>(box.left) + 1) / 2 + op.exact.dr;
  };
  int stood = 0, jumped = 0;
  for (std::size_t f = 1; f < frames.size(); ++f) {
    const PaintOp& before = frames[f - 1][1];  // the first circle
    const PaintOp& after = frames[f][1];
    ASSERT_EQ(after.kind, PaintOp::Kind::Ellipse);
    EXPECT_NEAR(centreX(after) - centreX(before), 0.25, 1e-5) << "frame " << f;
    EXPECT_NEAR(radius(after), radius(before), 1e-5);
    (after.x1 == before.x1 ? stood : jumped) += 1;
  }
  EXPECT_GT(stood, 0);
  EXPECT_GT(jumped, 0);
  // The first circle's exact radius is the field's, at this size, less the box's half pixel.
  EXPECT_NEAR(radius(frames[0][1]), 70.0 * 200 / 800 - 0.5, 1e-5);
  // Its number moves with it: 0.25 a frame, its place rounded as before.
  for (std::size_t f = 1; f < frames.size(); ++f) {
    const PaintOp& before = frames[f - 1][2];
    const PaintOp& after = frames[f][2];
    ASSERT_EQ(after.kind, PaintOp::Kind::Text);
    EXPECT_NEAR(after.x1 + after.exact.dx - (before.x1 + before.exact.dx), 0.25, 1e-5) << "frame " << f;
    EXPECT_NEAR(after.y1 + after.exact.dy, before.y1 + before.exact.dy, 1e-5);
    EXPECT_LE(std::abs(after.exact.dx), 0.5f);
  }
  // The first number's exact place: (x0 - 0.7 r, -0.9 r) from the centre, at this size.
  const PaintOp& number = frames[0][2];
  EXPECT_NEAR(number.x1 + number.exact.dx, (400 + 100 - 49) * 200.0 / 800, 1e-5);
  EXPECT_NEAR(number.y1 + number.exact.dy, (400 - 63) * 200.0 / 800, 1e-5);
}

}  // namespace
}  // namespace goldspiral::testing
