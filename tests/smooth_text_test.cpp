// Smooth numbers: glyphs at their exact place and size, and their edges over a transparent picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "raster/blend.h"
#include "raster/raster_canvas.h"

namespace goldspiral {
namespace {

constexpr std::uint32_t black = 0xFF000000u;

// A black text written with smooth edges on a white picture at (x, y) moved by the exact place.
Picture smoothText(TextPainter& text, std::int32_t x, std::int32_t y, std::int32_t points, ExactPlace exact,
                   const std::string& digits = "28", std::uint32_t blank = Picture::white, Colour colour = 0) {
  Picture picture(160, 120, blank);
  RasterCanvas canvas(picture, text, Edges::Smooth);
  canvas.setBrushStyle(BrushStyle::Clear);
  canvas.setFontSize(points);
  canvas.setFontColour(colour);
  canvas.setExactPlace(exact);
  canvas.textOut(x, y, digits);
  return picture;
}

// The ink's amount (each pixel by how dark it is, 0 … 1) and its centroid.
struct Ink {
  double amount = 0, x = 0, y = 0;
};
Ink inkOf(const Picture& picture) {
  Ink ink;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const double dark = (255.0 - (picture.at(x, y) & 0xFFu)) / 255;
      ink.amount += dark, ink.x += dark * (x + 0.5), ink.y += dark * (y + 0.5);
    }
  if (ink.amount > 0) ink.x /= ink.amount, ink.y /= ink.amount;
  return ink;
}

// Moving the exact place by a fraction of a pixel moves the ink's centroid by that fraction, to
// a hundredth of a pixel or so (what FreeType's 64ths and its coverage's rounding leave).
TEST(SmoothText, TheInkMovesByTheExactPlace) {
  TextPainter text;
  const Ink at = inkOf(smoothText(text, 40, 30, 30, {}));
  ASSERT_GT(at.amount, 100);
  const struct {
    float dx, dy;
  } moves[] = {{0.25f, 0}, {0.5f, 0}, {0.75f, 0}, {0, 0.25f}, {0, 0.5f}, {0.375f, -0.625f}, {-0.125f, 0.875f}};
  for (const auto& move : moves) {
    SCOPED_TRACE(std::to_string(move.dx) + ", " + std::to_string(move.dy));
    const Ink moved = inkOf(smoothText(text, 40, 30, 30, {move.dx, move.dy, 0}));
    EXPECT_NEAR(moved.x - at.x, move.dx, 0.02);
    EXPECT_NEAR(moved.y - at.y, move.dy, 0.02);
    EXPECT_NEAR(moved.amount, at.amount, at.amount * 0.005);
  }
}

// A text is where its exact place is, whichever whole place the rounding gave: the same place
// reached from two sides paints the same pixels, and a sharp text is where it was rounded to.
TEST(SmoothText, TheSameExactPlaceFromEitherSidePaintsTheSamePixels) {
  TextPainter text;
  EXPECT_EQ(smoothText(text, 40, 30, 30, {0.5f, 0.25f, 0}).pixels, smoothText(text, 41, 29, 30, {-0.5f, 1.25f, 0}).pixels);
  EXPECT_EQ(smoothText(text, 40, 30, 30, {1, 0, 0}).pixels, smoothText(text, 41, 30, 30, {}).pixels);
  EXPECT_NE(smoothText(text, 40, 30, 30, {0.5f, 0, 0}).pixels, smoothText(text, 40, 30, 30, {}).pixels);
}

// The exact size: the ink grows as the square of the size (the outline is scaled, not hinted),
// and its centroid moves out from the pen as the size does.
TEST(SmoothText, TheInkFollowsTheExactSize) {
  TextPainter text;
  const Ink at = inkOf(smoothText(text, 20, 10, 30, {}));
  for (const float more : {0.5f, 1.25f, 7.5f, -4.75f}) {
    SCOPED_TRACE(more);
    const Ink grown = inkOf(smoothText(text, 20, 10, 30, {0, 0, more}));
    const double scale = (30 + more) / 30.0;
    EXPECT_NEAR(grown.amount / at.amount, scale * scale, 0.01 * scale * scale);
    // The pen's origin stays; the ink's centroid is scaled about the text's baseline origin.
    EXPECT_NEAR((grown.x - 20) / (at.x - 20), scale, 0.01);
  }
}

// Over a picture left transparent, a glyph's edge pixels take its coverage as their alpha and
// keep the text's own colour; its inside is opaque; elsewhere nothing changes.
TEST(SmoothText, EdgesOverATransparentPictureArePartlyTransparent) {
  TextPainter text;
  constexpr std::uint32_t clear = 0x00FFFFFFu;
  const Picture picture = smoothText(text, 40, 30, 40, {0.3f, 0.6f, 0}, "28", clear, 0x2040C0);
  int partial = 0, opaque = 0;
  for (const std::uint32_t p : picture.pixels) {
    const unsigned alpha = p >> 24;
    if (p == clear) continue;
    EXPECT_EQ(p & 0xFFFFFFu, pixelOf(0x2040C0) & 0xFFFFFFu);
    partial += alpha > 0 && alpha < 255;
    opaque += alpha == 255;
  }
  EXPECT_GT(partial, 50);
  EXPECT_GT(opaque, 50);
  // Over white the same text blends its edges; the alpha over clear is that coverage.
  const Picture over = smoothText(text, 40, 30, 40, {0.3f, 0.6f, 0}, "28", Picture::white, 0x2040C0);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const unsigned alpha = picture.pixels[i] >> 24;
    if (picture.pixels[i] == clear) {
      EXPECT_EQ(over.pixels[i], Picture::white);
      continue;
    }
    EXPECT_EQ(over.pixels[i], blend(Picture::white, pixelOf(0x2040C0), alpha));
  }
}

// Sizes and places at the ends of their ranges, with exact places and sizes beyond them, paint
// without crashing or hanging; a huge number rendered straight still shows where it falls, at
// its exact place as a cached size's glyph would be.
TEST(SmoothText, ExtremeSizesAndPlacesNeitherCrashNorHang) {
  TextPainter text;
  Picture picture(200, 200);
  RasterCanvas canvas(picture, text, Edges::Smooth);
  canvas.setBrushStyle(BrushStyle::Clear);
  canvas.setFontColour(0);
  for (const std::int32_t size : {INT32_MIN, -100000, -1, 0, 1, 2000, 49151, 49152, 100000, INT32_MAX})
    for (const std::int32_t x : {INT32_MIN, -30000, 0, 150, INT32_MAX})
      for (const float rest : {0.0f, 0.49f, -0.5f, 1e6f}) {
        canvas.setFontSize(size);
        canvas.setExactPlace({rest, -rest, rest});
        canvas.textOut(x, x == 150 ? -20000 : 10, "123");
      }
  Picture big(200, 200);
  RasterCanvas huge(big, text, Edges::Smooth);
  huge.setBrushStyle(BrushStyle::Clear);
  huge.setFontColour(0);
  huge.setFontSize(3000);  // 4000 pixels per em, more than the cache holds
  huge.setExactPlace({0.5f, 0.25f, 0.5f});
  huge.textOut(-1150, -2500, "1");  // its stem crosses the picture
  EXPECT_GT(inkOf(big).amount, 100);
}

// A text's bounds, found before it is placed from the characters met at its size, hold every
// glyph box that placing it gives, wherever it is placed; a character not met yet, or another
// size, gives no bounds.
TEST(SmoothText, BoundsHoldEveryGlyphPlaced) {
  TextPainter text;
  SmoothGlyphs& glyphs = text.smoothGlyphs();
  FontFace& face = text.face();
  ASSERT_TRUE(face.loaded());
  std::mt19937 random(20261219);
  std::uniform_real_distribution<float> rest(-0.5f, 0.5f);
  const std::string met = "0123456789fjVAW_ ";
  std::vector<PlacedGlyph> placed;
  for (const std::int32_t points : {4, 13, 40, 300}) {
    const float dr = rest(random);
    glyphs.place(face, 0, 0, points, 0, {0, 0, dr}, met, 100000, placed);
    EXPECT_FALSE(glyphs.bounds(face, 0, 0, points, 0, {0, 0, dr}, "8x"));
    EXPECT_FALSE(glyphs.bounds(face, 0, 0, points + 1, 0, {0, 0, dr}, "8"));
    for (int k = 0; k < 300; ++k) {
      std::string chars;
      for (int n = std::uniform_int_distribution<int>(0, 12)(random); n > 0; --n)
        chars += met[std::uniform_int_distribution<std::size_t>(0, met.size() - 1)(random)];
      const std::int32_t x = std::uniform_int_distribution<std::int32_t>(-5000, 5000)(random);
      const std::int32_t y = std::uniform_int_distribution<std::int32_t>(-5000, 5000)(random);
      const ExactPlace exact{rest(random), rest(random), dr};
      const std::optional<CoveredBox> bounds = glyphs.bounds(face, x, y, points, 0, exact, chars);
      ASSERT_TRUE(bounds) << points << " points, " << chars;
      glyphs.place(face, x, y, points, 0, exact, chars, 100000, placed);
      for (const PlacedGlyph& glyph : placed)
        EXPECT_EQ(bounds->united(glyph.box), *bounds) << points << " points, " << chars << " at " << x << "," << y;
    }
  }
}

// Source over a pixel that is partly transparent: the alpha and colour of the compositing
// formula, to one level; over an opaque pixel, the opaque blend.
TEST(SmoothText, BlendOverFollowsSourceOverWithAlpha) {
  for (const std::uint32_t dst : {0x00000000u, 0x40FF8000u, 0x80102030u, 0xC0FFFFFFu, 0xFF336699u})
    for (const unsigned a : {0u, 1u, 64u, 128u, 200u, 254u, 255u}) {
      const std::uint32_t src = 0xFF20A0E0u, out = blendOver(dst, src, a);
      const double sa = a / 255.0, da = (dst >> 24) / 255.0, oa = sa + da * (1 - sa);
      EXPECT_NEAR((out >> 24) / 255.0, oa, 0.5 / 255 + 1e-9);
      if (oa == 0) continue;
      for (const int shift : {0, 8, 16}) {
        const double s = (src >> shift & 0xFFu), d = (dst >> shift & 0xFFu);
        EXPECT_NEAR(double(out >> shift & 0xFFu), (s * sa + d * da * (1 - sa)) / oa, 0.5 + 1e-9)
            << std::hex << dst << " " << std::dec << a;
      }
      if ((dst >> 24) == 255) {
        EXPECT_EQ(out, blend(dst, src, a));
      }
    }
}

}  // namespace
}  // namespace goldspiral
