// The raster canvas: coverage rules of boxes and ellipses, clipping, colours, pens.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <iostream>
#include <string>
#include <utility>
#include <random>
#include <vector>

#include "drawing/picture_geometry.h"
#include "raster/blend.h"
#include "raster/blend_box.h"
#include "geometry/ellipse_spans.h"
#include "raster/fill_box.h"
#include "raster/raster_canvas.h"
#include "default_drawing.h"

namespace goldspiral {
namespace {

namespace defaults = testing::defaults;

constexpr std::uint32_t black = 0xFF000000u, red = 0xFFFF0000u, white = Picture::white;

struct RasterFixture : ::testing::Test {
  Picture picture{pictureSize, pictureSize};
  TextPainter text;
  RasterCanvas canvas{picture, text};

  void SetUp() override { canvas.setPenStyle(PenStyle::Clear); }

  int count(std::uint32_t pixel) const {
    return static_cast<int>(std::count(picture.pixels.begin(), picture.pixels.end(), pixel));
  }
};

TEST_F(RasterFixture, BackgroundRectangleCoversExactlyThePicture) {
  canvas.setBrushColour(0);
  canvas.rectangle(0, 0, 801, 801);
  EXPECT_EQ(count(black), 800 * 800);

  Picture small(4, 4);
  RasterCanvas c(small, text);
  c.setPenStyle(PenStyle::Clear);
  c.setBrushColour(0);
  c.rectangle(1, 1, 3, 4);  // covers x 1, y 1 … 2
  EXPECT_EQ(std::count(small.pixels.begin(), small.pixels.end(), black), 2);
  EXPECT_EQ(small.at(1, 1), black);
  EXPECT_EQ(small.at(1, 2), black);
  EXPECT_EQ(small.at(2, 1), white);
}

TEST_F(RasterFixture, FirstDefaultCircleCoversItsBoxLessRightColumnAndBottomRow) {
  canvas.setBrushColour(255);
  canvas.ellipse(defaults::firstX1, defaults::firstY1, defaults::firstX2, defaults::firstY2);
  int left = 800, right = -1, top = 800, bottom = -1;
  for (int y = 0; y < 800; ++y)
    for (int x = 0; x < 800; ++x)
      if (picture.at(x, y) == red) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  EXPECT_EQ(std::tie(left, top, right, bottom),
            std::make_tuple(defaults::firstX1, defaults::firstY1, defaults::firstX2 - 2, defaults::firstY2 - 2));
  EXPECT_EQ(picture.at(699, 330), red);  // the middle of the top row
  EXPECT_EQ(picture.at(defaults::firstX1, defaults::firstY1), white);  // a corner of the box
  EXPECT_NEAR(count(red), 3.14159 * 69.5 * 69.5, 200);
}

TEST_F(RasterFixture, EmptyReversedAndFarOffBoxes) {
  canvas.setBrushColour(255);
  canvas.ellipse(400, 400, 400, 400);
  canvas.ellipse(400, 400, 401, 401);  // one pixel wide box less its column: nothing
  canvas.rectangle(10, 10, 11, 500);
  EXPECT_EQ(count(red), 0);

  canvas.ellipse(402, 402, 400, 400);  // reversed: the same as (400, 400, 402, 402)
  EXPECT_EQ(count(red), 1);
  EXPECT_EQ(picture.at(400, 400), red);

  canvas.setBrushColour(0);
  canvas.ellipse(INT32_MAX - 10, INT32_MIN, INT32_MAX, INT32_MAX);  // wholly right of the picture
  canvas.rectangle(INT32_MIN, INT32_MIN, -1, INT32_MAX);
  EXPECT_EQ(count(black), 0);
  canvas.ellipse(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);  // covers the whole picture
  EXPECT_EQ(count(black), 800 * 800);
}

TEST_F(RasterFixture, PackedColoursUseTheirLowTwentyFourBits) {
  for (const auto& [colour, pixel] : {std::pair<Colour, std::uint32_t>{0x00FF8040, 0xFF4080FFu},
                                      {static_cast<Colour>(0xAB0000FF), 0xFFFF0000u},
                                      {-1, 0xFFFFFFFFu},
                                      {256, 0xFF000100u}}) {
    canvas.setBrushColour(colour);
    canvas.rectangle(0, 0, 3, 3);
    EXPECT_EQ(picture.at(0, 0), pixel) << colour;
  }
}

TEST_F(RasterFixture, ClearBrushPaintsNoShapeAndSolidPenDrawsAnOutline) {
  canvas.setBrushColour(255);
  canvas.setBrushStyle(BrushStyle::Clear);
  canvas.rectangle(0, 0, 801, 801);
  canvas.ellipse(0, 0, 801, 801);
  EXPECT_EQ(count(white), 800 * 800);

  canvas.setBrushColour(255);  // solid again
  canvas.setPenStyle(PenStyle::Solid);
  canvas.rectangle(10, 10, 20, 20);  // pen ring 10 … 19, brush inside 11 … 18
  EXPECT_EQ(picture.at(10, 10), black);
  EXPECT_EQ(picture.at(19, 19), black);
  EXPECT_EQ(picture.at(11, 11), red);
  EXPECT_EQ(picture.at(18, 18), red);
  EXPECT_EQ(picture.at(20, 20), white);
}

// The canvas itself against the per-pixel rule, on sequences that exercise its row tables:
// sizes that repeat, the same width with a new height, shapes partly outside and reaching past
// every edge.
TEST(RasterCanvasEllipses, SequencesMatchThePerPixelRule) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> place(-80, 200), size(0, 120), choice(0, 5);
  TextPainter text;
  for (int sequence = 0; sequence < 60; ++sequence) {
    Picture picture(160, 120), expected(160, 120);
    RasterCanvas canvas(picture, text);
    canvas.setPenStyle(PenStyle::Clear);
    int w = size(random), h = w;
    for (int k = 0; k < 40; ++k) {
      switch (choice(random)) {
        case 0: w = size(random), h = w; break;  // a new size
        case 1: h = size(random); break;         // the same width, a new height
        case 2: w = 400, h = 300; break;         // past every edge from most places
        default: break;                          // the size again
      }
      const int x = place(random) - w / 2, y = place(random) - h / 2;
      const Colour colour = static_cast<Colour>(k * 0x050301 + sequence);
      canvas.setBrushColour(colour);
      canvas.ellipse(x, y, x + w, y + h);
      const CoveredBox box = coveredBox(x, y, x + w, y + h);
      for (int py = 0; py < expected.height; ++py)
        for (int px = 0; px < expected.width; ++px)
          if (ellipseCoversPixel(box, px, py)) expected.row(py)[px] = pixelOf(colour);
    }
    ASSERT_EQ(picture.pixels, expected.pixels) << "sequence " << sequence;
  }
}

// The blend against the plain per-channel formula, every coverage and a spread of channels.
TEST(Blend, RoundsEachChannelLikeThePlainFormula) {
  const auto plain = [](std::uint32_t dst, std::uint32_t src, unsigned a) {
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      const unsigned s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
      out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
    }
    return out;
  };
  for (unsigned a = 0; a <= 255; ++a)
    for (unsigned s = 0; s <= 255; s += 15)
      for (unsigned d = 0; d <= 255; d += 17) {
        const std::uint32_t src = 0xFF000000u | s << 16 | (255 - s) << 8 | (s ^ 0x5A);
        const std::uint32_t dst = 0xFF000000u | d << 16 | (d ^ 0xA5) << 8 | (255 - d);
        ASSERT_EQ(blend(dst, src, a), plain(dst, src, a)) << a << " " << s << " " << d;
      }
}


// The lane widths a run of the suite compared with the plain path, said in its output: a
// processor without a wide path leaves it untested, and the output says so.
template <class Lanes>
void sayWhichRan(const char* what, std::initializer_list<std::pair<Lanes, int>> all, bool (*available)(Lanes)) {
  std::string ran, skipped;
  for (const auto& [lanes, width] : all) (available(lanes) ? ran : skipped).append(" ").append(std::to_string(width));
  std::cout << "[ lanes    ] " << what << " compared at widths" << ran;
  if (!skipped.empty()) std::cout << "; not on this processor:" << skipped;
  std::cout << std::endl;
}

// Fills by every way this processor has, of every length up to a few wide stores, at every
// offset within one, against the plain store: exactly the run, nothing before or after it.
TEST(Fill, StoresExactlyTheRunInEveryWay) {
  const auto all = {std::pair{FillLanes::One, 1}, std::pair{FillLanes::Sixteen, 16}};
  sayWhichRan("fill", all, fillLanesAvailable);
  for (const auto& [lanes, width] : all) {
    if (!fillLanesAvailable(lanes)) continue;
    for (std::size_t offset = 0; offset < 16; ++offset)
      for (std::size_t count = 0; count <= 70; ++count) {
        std::vector<std::uint32_t> line(100, 0xFF123456u);
        fillPixelsBy(lanes, line.data() + offset, count, 0xFFABCDEFu);
        for (std::size_t i = 0; i < line.size(); ++i)
          ASSERT_EQ(line[i], i >= offset && i < offset + count ? 0xFFABCDEFu : 0xFF123456u)
              << width << " lanes: " << offset << " " << count << " " << i;
      }
  }
  // And the way fillPixels chose.
  std::vector<std::uint32_t> line(40, 1u);
  fillPixels(line.data() + 3, 33, 2u);
  for (std::size_t i = 0; i < line.size(); ++i) ASSERT_EQ(line[i], i >= 3 && i < 36 ? 2u : 1u) << i;
}

// A box blended by every way this processor has, against the blend pixel by pixel: boxes of
// widths around the 4- and 16-pixel steps, in rows further apart than their width, with every
// coverage (0 leaves the pixel alone), over pixels of every kind, and nothing written outside.
TEST(Blend, BoxesBlendAsPixelByPixelInEveryWay) {
  std::mt19937 random(7);
  const auto byte = [&] { return static_cast<std::uint8_t>(random() & 0xFF); };
  sayWhichRan("box blend", {std::pair{BlendLanes::One, 1}, std::pair{BlendLanes::Four, 4}, std::pair{BlendLanes::Sixteen, 16}},
              blendLanesAvailable);
  for (const BlendLanes lanes : {BlendLanes::One, BlendLanes::Four, BlendLanes::Sixteen}) {
    if (!blendLanesAvailable(lanes)) continue;
    for (const int width : {1, 3, 4, 5, 15, 16, 17, 33, 64, 70}) {
      constexpr int rows = 5, stride = 80, margin = 3;
      std::vector<std::uint32_t> picture(static_cast<std::size_t>(stride) * (rows + 2));
      for (std::uint32_t& p : picture) p = 0xFF000000u | random();
      std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * rows);
      for (std::uint8_t& c : coverage) {
        const int kind = static_cast<int>(random() % 4);  // none, opaque, or partial
        c = kind == 0 ? 0 : kind == 1 ? 255 : byte();
      }
      const std::uint32_t src = 0xFF000000u | random();
      std::vector<std::uint32_t> expected = picture;
      for (int r = 0; r < rows; ++r)
        for (int i = 0; i < width; ++i) {
          std::uint32_t& p = expected[static_cast<std::size_t>((r + 1) * stride + margin + i)];
          const std::uint8_t a = coverage[static_cast<std::size_t>(r * width + i)];
          if (a != 0) p = blend(p, src, a);
        }
      blendBoxBy(lanes, picture.data() + stride + margin, stride, coverage.data(), width, rows, src);
      ASSERT_EQ(picture, expected) << static_cast<int>(lanes) << " " << width;
    }
  }
}

// Whole-picture ellipses take a shortcut; near-misses must not.
TEST(RasterShortcut, WholePictureEllipsesMatchTheSpanFill) {
  TextPainter text;
  for (const auto& [x1, y1, x2, y2] : {std::array{-300, -300, 1102, 1102}, std::array{-100, -100, 902, 902},
                                        std::array{-166, -166, 967, 967}, std::array{INT32_MIN, -5, INT32_MAX, 805}}) {
    Picture picture(pictureSize, pictureSize);
    RasterCanvas canvas(picture, text);
    canvas.setPenStyle(PenStyle::Clear);
    canvas.setBrushColour(0);
    canvas.ellipse(x1, y1, x2, y2);
    const CoveredBox box = coveredBox(x1, y1, x2, y2);
    for (int y = 0; y < pictureSize; y += 7)
      for (int x = 0; x < pictureSize; x += 7)
        ASSERT_EQ(picture.at(x, y) == 0xFF000000u, ellipseCoversPixel(box, x, y)) << x1 << " at " << x << "," << y;
    for (int c : {0, pictureSize - 1})
      for (int d : {0, pictureSize - 1}) ASSERT_EQ(picture.at(c, d) == 0xFF000000u, ellipseCoversPixel(box, c, d));
  }
}

}  // namespace
}  // namespace goldspiral
