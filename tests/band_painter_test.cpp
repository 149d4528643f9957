// Pictures painted a band of rows at a time, against the whole picture painted in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "canvas/recording_canvas.h"
#include "drawing/drawing_scale.h"
#include "drawing/parameters.h"
#include "drawing/spiral.h"
#include "drawing_fixture.h"
#include "raster/band_memory.h"
#include "encode/banded_output.h"
#include "scratch_dir.h"
#include "raster/raster_canvas.h"
#include "visibility/visible_painter.h"

namespace goldspiral::testing {
namespace {

// Paints the operations in order on the whole picture, and band by band of bandRows rows (the
// last band shorter where the height is no multiple), and compares every row: each band in new
// memory, and in one band's memory reused from the top down and from the bottom up (as the BMP
// is written), which starts white only where the drawing does not paint every pixel first.
void expectSameBands(const PaintOps& ops, int size, int bandRows, const std::string& what, Edges edges = Edges::Sharp) {
  static TextPainter text;
  Picture whole(size, size);
  RasterCanvas canvas(whole, text, edges);
  replay(ops, canvas);
  const auto same = [&](const Picture& band, const char* how) {
    for (int y = band.top; y < band.top + band.rows; ++y)
      for (int x = 0; x < size; ++x)
        if (band.at(x, y) != whole.at(x, y)) {
          ADD_FAILURE() << what << ", bands of " << bandRows << " " << how << ": pixel " << x << "," << y << " is "
                        << std::hex << band.at(x, y) << ", painted whole " << whole.at(x, y);
          return false;
        }
    return true;
  };
  BandPainter painter(ops, text, edges);
  for (int top = 0; top < size; top += bandRows) {
    Picture band(size, size, top, std::min(bandRows, size - top));
    painter.paint(band);
    if (!same(band, "in new memory")) return;
  }
  BandPainter downwards(ops, text, edges);
  BandMemory memory(ops, size, std::min(bandRows, size));
  for (int top = 0; top < size; top += bandRows) {
    Picture& band = memory.band(top, std::min(bandRows, size - top));
    downwards.paint(band);
    if (!same(band, "in reused memory")) return;
  }
  BandPainter upwards(ops, text, edges);
  BandMemory upMemory(ops, size, std::min(bandRows, size));
  for (int top = (size - 1) / bandRows * bandRows; top >= 0; top -= bandRows) {
    Picture& band = upMemory.band(top, std::min(bandRows, size - top));
    upwards.paint(band);
    if (!same(band, "in reused memory from the bottom up")) return;
    for (std::uint32_t& pixel : band.pixels) pixel &= 0x00FFFFFFu;  // as the BMP writer leaves a band
  }
}

// Seeded random scenes of overlapping shapes and labels, some far larger than the picture or
// far off it, painted in bands of one block, of several, and of blocks that leave a short last
// band.
TEST(BandPainter, RandomScenesPaintAsTheWholePicture) {
  std::mt19937 random(20261217);
  const auto between = [&](std::int32_t lo, std::int32_t hi) { return std::uniform_int_distribution<std::int32_t>(lo, hi)(random); };
  for (int scene = 0; scene < 40; ++scene) {
    const int size = scene % 2 == 0 ? 203 : 400;
    RecordingCanvas canvas;
    canvas.setPenStyle(scene % 5 == 0 ? PenStyle::Solid : PenStyle::Clear);
    // Some scenes begin with a background over the whole picture, or one a pixel short of it:
    // only the first may leave a band's memory unset.
    // (A box short of the last column with the clear pen, over all of it with the solid one.)
    if (scene % 3 != 2) {
      canvas.setBrushColour(between(0, 0xFFFFFF));
      canvas.rectangle(0, 0, scene % 3 == 0 ? size + 1 : size, size + 1);
    }
    const int ops = between(1, 200);
    for (int k = 0; k < ops; ++k) {
      canvas.setBrushColour(between(0, 0xFFFFFF));
      const std::int32_t x = between(-100, size + 50), y = between(-100, size + 50), w = between(-20, 300);
      switch (between(0, 6)) {
        case 0: canvas.rectangle(x, y, x + w, y + between(-20, 300)); break;
        case 1: canvas.ellipse(INT32_MIN + between(0, 9), y, INT32_MAX - between(0, 9), y + w); break;
        case 2: case 3:
          canvas.setFontSize(between(-40, 400));
          canvas.setFontColour(between(0, 0xFFFFFF));
          if (between(0, 3) != 0) canvas.setBrushStyle(BrushStyle::Clear);
          canvas.textOut(x - 40, y - 40, std::to_string(between(1, 10001)));
          break;
        default: canvas.ellipse(x, y, x + w, y + w);
      }
    }
    for (const int rows : {8, 24, 200}) expectSameBands(canvas.ops(), size, rows, "scene " + std::to_string(scene));
  }
}

// The spiral at other sizes: numbered, overdrawn to the full (the heavy ring), and with numbers
// larger than the glyph cache holds.
TEST(BandPainter, ScaledDrawingsPaintAsTheWholePicture) {
  struct Case {
    FieldTexts texts;
    int size;
    const char* what;
  };
  const Case cases[] = {
      {FieldTexts{}, 1000, "default at 1000"},
      {fieldsWith({{Field::Count, "3000"}, {Field::Ratio, "100000"}}), 640, "ring at 640"},
      {fieldsWith({{Field::Radius, "700"}, {Field::Count, "30"}}), 3200, "numbers above the cache's 4096 px/em at 3200"},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    drawSpiral(readParameters(c.texts, true), canvas, [](const std::string&) {}, DrawingScale(c.size));
    expectSameBands(canvas.ops(), c.size, c.size > 2000 ? 416 : 96, c.what);
    expectSameBands(canvas.ops(), c.size, c.size > 2000 ? 416 : 96, std::string(c.what) + ", smooth", Edges::Smooth);
  }
}

// The banded writers report each band's rows as they go, and stop when the answer is no: the
// unfinished file is never put in place, nothing is left beside it, and a file of that name
// keeps what it held. Let run, each file is put in place whole by its owner.
TEST(BandedWriters, StopWhenProgressSaysSoAndLeaveNothing) {
  const fs::path dir = scratchDir("banded_stop");
  constexpr int size = bandedFromSize;  // three bands, the last of a few rows
  RecordingCanvas canvas;
  drawSpiral(readParameters(FieldTexts{}, true), canvas, [](const std::string&) {}, DrawingScale(size));
  TextPainter text;
  for (const bool png : {true, false}) {
    for (const long long stopAfter : {1ll, 2ll, 0ll}) {  // 0: never stopped
      const std::string what = std::string(png ? "PNG" : "BMP") + " stopped after " + std::to_string(stopAfter);
      const fs::path target = dir / (png ? "picture.png" : "picture.bmp");
      writeText(target, "old");
      std::vector<long long> reported;
      bool written = false;
      {
        StreamedFile file(target.string());
        const BandProgress progress = [&](long long rows, long long of) {
          EXPECT_EQ(of, size);
          reported.push_back(rows);
          return stopAfter == 0 || static_cast<long long>(reported.size()) < stopAfter;
        };
        written = png ? writeBandedPng(canvas.ops(), size, 96, Recipe(), text, file, progress)
                      : writeBandedBmp(canvas.ops(), size, Edges::Sharp, text, file, progress);
        if (written) file.commit();
      }
      std::vector<std::string> left;
      for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
      EXPECT_EQ(left, std::vector<std::string>{target.filename().string()}) << what;
      if (stopAfter != 0) {
        EXPECT_FALSE(written) << what;
        EXPECT_EQ(static_cast<long long>(reported.size()), stopAfter) << what;
        EXPECT_EQ(readBytes(target).size(), 3u) << what;
      } else {
        EXPECT_TRUE(written) << what;
        EXPECT_EQ(reported.size(), 3u) << what;
        EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end())) << what;
        EXPECT_EQ(reported.back(), size) << what;
        EXPECT_GT(readBytes(target).size(), png ? 1000u : 4u * size * size) << what;
      }
      fs::remove(target);
    }
  }
}

}  // namespace
}  // namespace goldspiral::testing
