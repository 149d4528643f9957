// The painter that paints only what shows, against painting every operation in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "base/side_by_side.h"
#include "raster/raster_canvas.h"
#include "canvas/recording_canvas.h"
#include "visibility/smooth_pass.h"
#include "visibility/visible_painter.h"
#include "drawing/drawing_scale.h"
#include "drawing/picture_geometry.h"
#include "drawing_fixture.h"

namespace goldspiral::testing {
namespace {

// A picture that already holds something, as the window's does after a drawing: pixels that
// no operation covers must keep it.
Picture patterned(int width, int height) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(x * 977 + y * 131);
  return picture;
}

// Paints the operations both ways and compares; on a difference, says where and how much.
// Returns the row where the visibility pass's second thread began (0: one thread).
int expectSamePictures(const PaintOps& ops, int size, const std::string& what, Edges edges = Edges::Sharp) {
  static TextPainter text;
  Picture reference = patterned(size, size), visible = patterned(size, size);
  RasterCanvas canvas(reference, text, edges);
  replay(ops, canvas);
  const int split = paintVisible(ops, visible, text, edges);
  if (reference.pixels == visible.pixels) return split;
  int differ = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (reference.at(x, y) != visible.at(x, y) && differ++ == 0) firstX = x, firstY = y;
  ADD_FAILURE() << what << ": " << differ << " pixels differ, the first at " << firstX << "," << firstY << " ("
                << std::hex << reference.at(firstX, firstY) << " painted in order, " << visible.at(firstX, firstY)
                << " by visibility)";
  return split;
}

// Seeded random scenes: many overlapping shapes of repeated and new sizes, reversed, empty,
// huge and far-off boxes, both pens, both brushes, labels small and huge, with and without a
// background cell.
TEST(VisiblePainter, PaintsWhatPaintingInOrderPaints) {
  std::mt19937 random(20261216);
  const auto pick = [&](std::initializer_list<std::int32_t> values) {
    return values.begin()[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
  };
  const auto between = [&](std::int32_t lo, std::int32_t hi) { return std::uniform_int_distribution<std::int32_t>(lo, hi)(random); };
  for (int scene = 0; scene < 150; ++scene) {
    const int size = pick({200, 800});
    RecordingCanvas canvas;
    canvas.setPenStyle(PenStyle::Clear);
    std::int32_t w = between(0, 120), h = w;  // sizes repeat until changed
    const int ops = between(1, 300);
    for (int k = 0; k < ops; ++k) {
      if (between(0, 9) == 0) w = between(-50, 400), h = between(0, 2) == 0 ? between(-50, 400) : w;
      if (between(0, 30) == 0) canvas.setPenStyle(canvas.penStyle() == PenStyle::Clear ? PenStyle::Solid : PenStyle::Clear);
      canvas.setBrushColour(between(0, 0xFFFFFF));
      if (between(0, 15) == 0) canvas.setBrushStyle(BrushStyle::Clear);
      const std::int32_t x = between(-150, size + 50), y = between(-150, size + 50);
      switch (between(0, 9)) {
        case 0: canvas.rectangle(x, y, x + w, y + h); break;
        case 1: canvas.ellipse(pick({INT32_MIN, -3000000, x}), pick({INT32_MIN, -5, y}), pick({INT32_MAX, 3000000, x + w}),
                               pick({INT32_MAX, size + 5, y + h}));
          break;
        case 2: case 3: {
          canvas.setFontSize(pick({0, -30, 5, 12, 40, 77, 300, 2000, 40000}));
          canvas.setFontColour(between(0, 0xFFFFFF));
          if (between(0, 3) != 0) canvas.setBrushStyle(BrushStyle::Clear);
          canvas.textOut(x - 40, y - 40, std::to_string(between(1, 10001)));
          break;
        }
        default: canvas.ellipse(x, y, x + w, y + h);
      }
    }
    expectSamePictures(canvas.ops(), size, "scene " + std::to_string(scene));
  }
}

// Texts of other characters than digits, in many colours over each other: glyphs whose ink
// reaches under their neighbours' ("fj", "VA", "_j"), wide ones, and glyphs of other scripts.
TEST(VisiblePainter, TextsOfAnyCharactersOverEachOther) {
  for (const std::int32_t points : {17, 24, 45, 90, 200}) {
    RecordingCanvas canvas;
    canvas.setPenStyle(PenStyle::Clear);
    canvas.setBrushStyle(BrushStyle::Clear);
    // Enough texts over each other that the picture is painted by visibility.
    for (int k = 0; k < 40; ++k) {
      canvas.setFontSize(points);
      canvas.setFontColour(0x10101 * (k * 6));
      canvas.textOut(k % 5 * 7 - 10, k / 5 * points / 2, "fjfj/\\\\VAWA[]ｆｊ漢字AVTfTjrjyjgj_j");
    }
    expectSamePictures(canvas.ops(), 200, std::to_string(points) + " points");
  }
}

// Every extreme field, and drawings that stop on an error part of the way.
TEST(VisiblePainter, PaintsEveryExtremeDrawingAsPaintingInOrder) {
  const char* const values[] = {"0", "1", "-1", "5", "2147483647", "-2147483648", "$80000000", "10001", "100000", "200000"};
  for (const FieldInfo& field : fieldTable)
    for (const char* value : values)
      for (bool numbered : {true, false}) {
        FieldTexts texts = fieldsWith({{field.field, value}});
        if (field.field != Field::Count) texts[Field::Count] = "2000";
        const DrawingRun run = runDrawing(texts, numbered);
        expectSamePictures(run.ops, pictureSize, std::string(field.control) + "=" + value);
      }
  // A growing drawing stops with the 56th circle: what came before shows.
  const DrawingRun grown = runDrawing(fieldsWith({{Field::Ratio, "200000"}}));
  ASSERT_TRUE(grown.error);
  expectSamePictures(grown.ops, pictureSize, "ratio 2");
}

// The overdraw classes: numbered circles of a few hundred to tens of thousands of pixels at a
// ratio of 1, just below it and at 0.999, each covering much of what came before (fewer circles
// than the renderer's 10001, so that painting in order stays quick).
TEST(VisiblePainter, PaintsTheOverdrawClassesAsPaintingInOrder) {
  for (const char* radius : {"300", "3000", "30000", "70000"})
    for (const char* ratio : {"100000", "99999", "99900"}) {
      const DrawingRun run = runDrawing(fieldsWith({{Field::Radius, radius}, {Field::Count, "1200"}, {Field::Ratio, ratio}}));
      expectSamePictures(run.ops, pictureSize, std::string("radius ") + radius + " ratio " + ratio);
    }
}

// A pass worth two threads is split between them at the first row of a band: each thread's
// cover mask holds its own rows, in bands of 8 rows from its first, and the pass asks it by the
// picture's bands. Split anywhere else, a band's rows are checked against the cover of rows a
// little below them, and a row of a shape just above another's top edge goes missing. Each
// scene is heavy enough for two threads: the heavy ring, whose circles and numbers cross the
// split; and, at every band's first row, a small circle across it under a box whose top is one
// row below, over thin ellipses at the left edge piled up for work. The sizes put the split at
// the picture's middle and a few rows above it.
PaintOps heavyRing(int size) {
  RecordingCanvas canvas;
  drawSpiral(readParameters(fieldsWith({{Field::Count, "10001"}, {Field::Ratio, "100000"}}), true), canvas,
             [](const std::string&) {}, DrawingScale(size));
  return canvas.ops();
}

PaintOps circlesUnderBandEdges(int size) {
  RecordingCanvas canvas;
  canvas.setPenStyle(PenStyle::Clear);
  canvas.setBrushColour(0x402010);
  canvas.rectangle(0, 0, size + 1, size + 1);
  canvas.setBrushColour(0x808080);
  for (int k = 0; k < 6000; ++k) canvas.ellipse(0, 0, 4, size + 1);
  // Columns of 20 from column 16: neighbouring bands' boxes and circles never meet.
  const int columns = (size - 16) / 20;
  constexpr int bandRows = BandPainter::bandRows;
  for (int band = 1; band * bandRows < size; ++band) {
    const int x = 16 + band % columns * 20, edge = band * bandRows;
    canvas.setBrushColour(0x0000FF);
    canvas.ellipse(x + 2, edge - 3, x + 10, edge + 5);  // columns x + 2 … x + 8, rows edge - 3 … edge + 3
    canvas.setBrushColour(0xFF0000);
    canvas.rectangle(x, edge + 1, x + 18, edge + 19);  // columns x … x + 16, rows edge + 1 … edge + 17
  }
  return canvas.ops();
}

TEST(VisiblePainter, TwoThreadsPaintWhatOnePassPaintsAcrossTheirSplit) {
  struct Case {
    PaintOps (*scene)(int size);
    const char* what;
  };
  const Case scenes[] = {{heavyRing, "the heavy ring"}, {circlesUnderBandEdges, "circles under band edges"}};
  for (const Case& c : scenes)
    for (const int size : {640, 803, 1000}) {
      const std::string what = std::string(c.what) + " at " + std::to_string(size);
      EXPECT_GT(expectSamePictures(c.scene(size), size, what), 0) << what << ": painted by one thread, too light a scene";
    }
}

}  // namespace
}  // namespace goldspiral::testing

namespace goldspiral::testing {
namespace {

// Smooth edges: circles at exact places of every sort (sub-pixel, huge, off the picture, over
// each other in many colours) with numbers among them, painted by the smooth pass and in order.
TEST(VisiblePainter, SmoothPassPaintsWhatPaintingInOrderPaints) {
  std::mt19937 random(20261217);
  const auto between = [&](std::int32_t lo, std::int32_t hi) { return std::uniform_int_distribution<std::int32_t>(lo, hi)(random); };
  std::uniform_real_distribution<float> rest(-0.5f, 0.5f);
  int partlyClearScenes = 0;
  for (int scene = 0; scene < 120; ++scene) {
    const int size = scene % 2 == 0 ? 200 : 333;
    RecordingCanvas canvas;
    canvas.setPenStyle(PenStyle::Clear);
    canvas.setBrushColour(between(0, 0xFFFFFF));
    if (scene % 3 != 0) canvas.rectangle(0, 0, size + 1, size + 1);
    const int ops = between(1, 400);
    for (int k = 0; k < ops; ++k) {
      // Huge circles only where there is a background: a picture left clear is left partly so.
      const std::int32_t huge = scene % 3 != 0 ? 3000000 : 60;
      const std::int32_t r = between(0, 9) == 0 ? between(0, 3) : between(0, 9) == 0 ? between(std::min(200, huge), huge) : between(2, 60);
      const std::int32_t x = between(-100, size + 100), y = between(-100, size + 100);
      canvas.setBrushColour(between(0, 0xFFFFFF));
      canvas.setExactPlace({rest(random), rest(random), rest(random)});
      if (between(0, 5) == 0) {
        canvas.setFontSize(between(3, 60));
        canvas.setFontColour(between(0, 0xFFFFFF));
        canvas.setBrushStyle(BrushStyle::Clear);
        canvas.textOut(x, y, std::to_string(between(1, 10001)));
      } else {
        canvas.ellipse(x - r, y - r, x + r, y + r);
      }
    }
    const std::string what = "smooth scene " + std::to_string(scene);
    expectSamePictures(canvas.ops(), size, what, Edges::Smooth);
    // The pass itself, whatever the overdraw, over a picture left transparent where there is no
    // background: edges and glyphs blended over clear pixels keep their coverage as alpha.
    static TextPainter text;
    const std::uint32_t blank = scene % 3 == 0 ? 0x00FFFFFFu : Picture::white;
    Picture reference(size, size, blank), pass(size, size, blank);
    RasterCanvas inOrder(reference, text, Edges::Smooth);
    replay(canvas.ops(), inOrder);
    ASSERT_TRUE(smoothPassPaints(canvas.ops()));
    paintSmoothRows(canvas.ops(), pass, text, 0, size - 1);
    EXPECT_EQ(reference.pixels, pass.pixels) << what << ", the pass alone";
    partlyClearScenes += std::any_of(pass.pixels.begin(), pass.pixels.end(), [](std::uint32_t p) { return p >> 24 > 0 && p >> 24 < 255; });
  }
  EXPECT_GT(partlyClearScenes, 30);
}

// Smooth texts of any characters at exact places, over each other and over circles, on a picture
// partly left clear: their glyphs rendered straight (a painter that caches no size) paint what
// their cached coverage paints, in order and by the pass.
TEST(VisiblePainter, SmoothTextsRenderedStraightPaintAsCached) {
  std::mt19937 random(20261218);
  const auto between = [&](std::int32_t lo, std::int32_t hi) { return std::uniform_int_distribution<std::int32_t>(lo, hi)(random); };
  std::uniform_real_distribution<float> rest(-0.5f, 0.5f);
  const char* const texts[] = {"10001", "8", "fjVA_j", "WAWA", "\xef\xbd\x86\xef\xbd\x8a\xe6\xbc\xa2", "4", "123456789"};
  static TextPainter cached;
  static TextPainter straight(FontFace::picture(), 0);
  for (int scene = 0; scene < 12; ++scene) {
    const int size = 240;
    RecordingCanvas canvas;
    canvas.setPenStyle(PenStyle::Clear);
    canvas.setBrushColour(between(0, 0xFFFFFF));
    canvas.rectangle(0, 0, size / 2, size + 1);  // the right half left clear
    for (int k = 0; k < 150; ++k) {
      const std::int32_t x = between(-60, size + 20), y = between(-60, size + 20);
      canvas.setExactPlace({rest(random), rest(random), rest(random)});
      if (between(0, 3) == 0) {
        const std::int32_t r = between(2, 40);
        canvas.setBrushColour(between(0, 0xFFFFFF));
        canvas.ellipse(x - r, y - r, x + r, y + r);
        continue;
      }
      canvas.setFontSize(between(0, 9) == 0 ? between(60, 150) : between(3, 40));
      canvas.setFontColour(between(0, 0xFFFFFF));
      canvas.setBrushStyle(BrushStyle::Clear);
      canvas.textOut(x, y, texts[between(0, std::size(texts) - 1)]);
    }
    ASSERT_TRUE(smoothPassPaints(canvas.ops()));
    const std::string what = "scene " + std::to_string(scene);
    const auto blank = [&] { return Picture(size, size, 0x00FFFFFFu); };
    Picture reference = blank(), inOrder = blank(), pass = blank(), straightPass = blank();
    RasterCanvas byCache(reference, cached, Edges::Smooth), byStraight(inOrder, straight, Edges::Smooth);
    replay(canvas.ops(), byCache);
    replay(canvas.ops(), byStraight);
    paintSmoothRows(canvas.ops(), pass, cached, 0, size - 1);
    paintSmoothRows(canvas.ops(), straightPass, straight, 0, size - 1);
    EXPECT_EQ(reference.pixels, inOrder.pixels) << what << ", in order";
    EXPECT_EQ(reference.pixels, pass.pixels) << what << ", by the pass";
    EXPECT_EQ(reference.pixels, straightPass.pixels) << what << ", by the pass, rendered straight";
  }
}

// The drawings themselves, smooth: the default (painted in order, in parts on several threads),
// extreme fields, the overdraw classes, and the heavy ring, whose pass runs in parts too.
TEST(VisiblePainter, SmoothDrawingsPaintAsPaintingInOrder) {
  for (const bool numbered : {true, false})
    EXPECT_GT(expectSamePictures(runDrawing(FieldTexts{}, numbered).ops, pictureSize, "default", Edges::Smooth), 0);
  for (const char* radius : {"300", "70000"})
    for (const char* ratio : {"100000", "99900"}) {
      const DrawingRun run = runDrawing(fieldsWith({{Field::Radius, radius}, {Field::Count, "600"}, {Field::Ratio, ratio}}));
      expectSamePictures(run.ops, pictureSize, std::string("radius ") + radius + " ratio " + ratio, Edges::Smooth);
    }
  for (const int size : {800, 1000})
    EXPECT_GT(expectSamePictures(heavyRing(size), size, "heavy ring at " + std::to_string(size), Edges::Smooth), 0);
}

// A thread painting side by side with others (a batch's workers, a sheet's cells) paints its
// drawings alone, the same pixels, smooth or sharp; marked as one thread of one, or once the
// mark is gone, it shares them out again.
TEST(VisiblePainter, ThreadsPaintingSideBySideKeepTheirDrawingsToThemselves) {
  const PaintOps smooth = runDrawing(FieldTexts{}, true).ops, sharp = heavyRing(1000);
  {
    const SideBySide alone(1);
    EXPECT_GT(expectSamePictures(smooth, pictureSize, "smooth, one thread of one", Edges::Smooth), 0);
  }
  {
    const SideBySide alongside(4);
    EXPECT_EQ(expectSamePictures(smooth, pictureSize, "smooth, side by side", Edges::Smooth), 0);
    EXPECT_EQ(expectSamePictures(sharp, 1000, "the heavy ring, side by side"), 0);
    {
      const SideBySide inner(1);  // within a marked thread, still marked
      EXPECT_TRUE(SideBySide::thisThread());
    }
    EXPECT_TRUE(SideBySide::thisThread());
  }
  EXPECT_FALSE(SideBySide::thisThread());
  EXPECT_GT(expectSamePictures(smooth, pictureSize, "smooth, the mark gone", Edges::Smooth), 0);
  EXPECT_GT(expectSamePictures(sharp, 1000, "the heavy ring, the mark gone"), 0);
}

}  // namespace
}  // namespace goldspiral::testing
