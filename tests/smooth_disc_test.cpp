// Smooth discs: each pixel's coverage against a supersampled reference, and the painted pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "raster/blend.h"
#include "raster/raster_canvas.h"
#include "raster/smooth_disc.h"

namespace goldspiral {
namespace {

// The part of pixel (x, y) inside the disc, from 64 x 64 samples at the centres of a grid.
double sampledCoverage(double cx, double cy, double r, std::int64_t x, std::int64_t y) {
  constexpr int samples = 64;
  int inside = 0;
  for (int j = 0; j < samples; ++j)
    for (int i = 0; i < samples; ++i) {
      const long double dx = static_cast<long double>(x) + (i + 0.5L) / samples - cx;
      const long double dy = static_cast<long double>(y) + (j + 0.5L) / samples - cy;
      inside += dx * dx + dy * dy <= static_cast<long double>(r) * r;
    }
  return static_cast<double>(inside) / (samples * samples);
}

struct DiscCase {
  std::string name;
  double minRadius, maxRadius;  // radii drawn evenly from
  double reach;                 // centres drawn within this of the origin
};

// Each pixel that the disc's edge crosses, found by walking around it: the exact area against
// the samples, within 2/255 (the samples themselves are within 1/4096 of a step of the edge).
TEST(SmoothDisc, CoverageIsTheAreaInsideEachPixel) {
  const DiscCase cases[] = {
      {"sub-pixel", 0.01, 1.0, 4},
      {"tiny", 1, 4, 10},
      {"small", 4, 40, 100},
      {"near the exact formula's limit", 28, 36, 100},
      {"middling", 36, 255, 1000},
      {"huge", 1e3, 1e6, 1e6},
      {"giant far off", 1e7, 1e9, 1e9},
  };
  std::mt19937_64 random(2026);
  for (const DiscCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::uniform_real_distribution<double> radius(c.minRadius, c.maxRadius), place(-c.reach, c.reach),
        turn(0, 6.283185307179586);
    for (int disc = 0; disc < 40; ++disc) {
      const double r = radius(random), cx = place(random), cy = place(random);
      double worst = 0;
      // Pixels along the edge, and one inside and one outside each.
      for (int k = 0; k < 24; ++k) {
        const double a = turn(random);
        for (const double along : {-1.0, -0.3, 0.0, 0.4, 1.0}) {
          const double d = r + along;
          if (d < 0) continue;
          const auto x = static_cast<std::int64_t>(std::floor(cx + d * std::cos(a)));
          const auto y = static_cast<std::int64_t>(std::floor(cy + d * std::sin(a)));
          const double exact = discCoverage(cx, cy, r, x, y), sampled = sampledCoverage(cx, cy, r, x, y);
          worst = std::max(worst, std::abs(exact - sampled));
          ASSERT_LE(std::abs(exact - sampled), 2.0 / 255)
              << "disc (" << cx << ", " << cy << ") r " << r << " pixel " << x << ", " << y;
        }
      }
    }
  }
}

// What paintSmoothDisc leaves against the coverage of every pixel of a small picture blended by
// hand, off its edges and across a band's rows.
TEST(SmoothDisc, PaintsEachPixelByItsCoverage) {
  struct Placed {
    double cx, cy, r;
  };
  const Placed discs[] = {{20.3, 17.7, 9.45}, {-3.2, 5.5, 12.1}, {39.9, 41.2, 3.3}, {12.5, 30.25, 0.4}, {20, 20, 300}};
  for (const Placed& d : discs) {
    for (const bool banded : {false, true}) {
      Picture picture = banded ? Picture(40, 40, 16, 8) : Picture(40, 40);
      const std::uint32_t pixel = 0xFF2050A0u;
      paintSmoothDisc(picture, d.cx, d.cy, d.r, pixel);
      for (int y = picture.top; y < picture.top + picture.rows; ++y)
        for (int x = 0; x < picture.width; ++x) {
          const auto a = static_cast<unsigned>(discCoverage(d.cx, d.cy, d.r, x, y) * 255 + 0.5);
          ASSERT_EQ(picture.at(x, y), blend(Picture::white, pixel, a))
              << "disc (" << d.cx << ", " << d.cy << ") r " << d.r << " pixel " << x << ", " << y;
        }
    }
  }
}

// Source over in 8-bit sRGB: half a black disc's coverage (128 of 255) over white is 127, where
// blending in linear light would give the lighter 188.
TEST(SmoothDisc, BlendsInSrgb) {
  Picture picture(4, 4);
  // A disc whose edge halves pixel (3, 1): a huge one with its edge along x = 3.5.
  paintSmoothDisc(picture, 3.5 - 1e6, 1.5, 1e6, 0xFF000000u);
  EXPECT_EQ(picture.at(3, 1), 0xFF7F7F7Fu);
  EXPECT_EQ(picture.at(2, 1), 0xFF000000u);
}

// An edge pixel is mixed without asking whether the disc leaves it as it is or covers it whole:
// over an opaque pixel, a coverage of 0 gives the pixel and 255 the colour, in every channel's
// every value, as blend and blendOver give them.
TEST(SmoothDisc, MixingByNoneOrAllIsThePixelOrTheColour) {
  for (std::uint32_t d = 0; d < 256; ++d)
    for (std::uint32_t s = 0; s < 256; ++s) {
      const std::uint32_t dst = 0xFF000000u | d << 16 | (255 - d) << 8 | (d ^ s);
      const std::uint32_t src = 0xFF000000u | s << 16 | (s ^ 0x5A) << 8 | (255 - s);
      ASSERT_EQ(mix(dst, src, 0), dst) << std::hex << dst << " " << src;
      ASSERT_EQ(mix(dst, src, 255), src) << std::hex << dst << " " << src;
      ASSERT_EQ(blendOver(dst, src, 0), dst);
      ASSERT_EQ(blendOver(dst, src, 255), src);
      ASSERT_EQ(blend(dst, src, 255), src);
    }
}

// A smooth canvas places a circle at its exact centre and radius: the box's middle and half width
// moved by the exact place; the sharp canvas ignores the exact place.
TEST(SmoothDisc, CanvasPaintsAtTheExactPlace) {
  TextPainter text;
  const ExactPlace exact{0.25f, -0.375f, 0.3f};
  const auto painted = [&](Edges edges) {
    Picture picture(40, 40);
    RasterCanvas canvas(picture, text, edges);
    canvas.setPenStyle(PenStyle::Clear);
    canvas.setBrushColour(0);
    canvas.setExactPlace(exact);
    canvas.ellipse(10, 10, 31, 31);  // covers 10 … 29: middle 20, half width 10
    return picture;
  };
  Picture expected(40, 40);
  paintSmoothDisc(expected, 20.25, 19.625, 10.3, 0xFF000000u);
  EXPECT_EQ(painted(Edges::Smooth).pixels, expected.pixels);
  Picture sharp(40, 40);
  RasterCanvas plain(sharp, text);
  plain.setPenStyle(PenStyle::Clear);
  plain.setBrushColour(0);
  plain.ellipse(10, 10, 31, 31);
  EXPECT_EQ(painted(Edges::Sharp).pixels, sharp.pixels);
}

}  // namespace
}  // namespace goldspiral
