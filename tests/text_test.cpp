// Text on the raster: the cell's place, transparency, the cache, glyph bounds, extreme sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fonts/text_layout.h"
#include "raster/raster_canvas.h"
#include "fonts/text_scale.h"
#include "raster/text_caching.h"

namespace goldspiral {
namespace {

constexpr std::uint32_t black = 0xFF000000u, white = Picture::white;

struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, pixels = 0;
};

Ink inkOf(const Picture& p, std::uint32_t background) {
  Ink ink;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.at(x, y) != background) {
        ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        ++ink.pixels;
      }
  return ink;
}

struct TextFixture : ::testing::Test {
  Picture picture{200, 200};
  TextPainter text;
  RasterCanvas canvas{picture, text};
};

TEST_F(TextFixture, ClearBrushWritesOnlyTheGlyphsBelowTheCellTop) {
  canvas.setFontColour(0);
  canvas.setFontSize(30);  // 40 pixels per em, cell top 35 above the baseline
  canvas.setBrushStyle(BrushStyle::Clear);
  canvas.textOut(50, 60, "1");
  const Ink ink = inkOf(picture, white);
  ASSERT_GT(ink.pixels, 50);
  // The digit stands on the baseline 60 + 35 and rises to about the em's cap height.
  EXPECT_NEAR(ink.bottom, 60 + 35 - 1, 1);
  EXPECT_GT(ink.top, 60);
  EXPECT_LT(ink.top, 60 + 12);
  EXPECT_GE(ink.left, 50);
  EXPECT_LT(ink.right, 50 + 40);
  EXPECT_GT(std::count(picture.pixels.begin(), picture.pixels.end(), black), 0);  // the stem is opaque
}

TEST_F(TextFixture, SolidBrushFillsTheCellBehindTheText) {
  canvas.setFontColour(0);
  canvas.setFontSize(30);
  canvas.setBrushColour(0x00FF00);
  canvas.textOut(10, 10, "12");
  const Ink box = inkOf(picture, white);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 10);
  EXPECT_EQ(box.bottom - box.top + 1, textScale(30, FontFace::picture()).ascent + textScale(30, FontFace::picture()).descent);
  EXPECT_EQ(picture.at(10, 10), 0xFF00FF00u);
}

TEST_F(TextFixture, CachedGlyphsPaintTheSamePixelsAsUncached) {
  TextPainter uncached(FontFace::picture(), 0);  // every size rendered straight into the picture
  Picture other(200, 200), warmUp(200, 200);
  RasterCanvas direct(other, uncached), first(warmUp, text);  // a size met once is drawn straight
  for (Canvas* c : {static_cast<Canvas*>(&first), static_cast<Canvas*>(&canvas), static_cast<Canvas*>(&direct)}) {
    c->setBrushStyle(BrushStyle::Clear);
    c->setFontColour(0x2040FF);
    for (int size : {3, 9, 30, 64, 300, 1500}) {
      c->setFontSize(size);
      c->textOut(size * 2 - 20, size / 3, "1078");  // partly off the left edge
    }
  }
  EXPECT_EQ(picture.pixels, other.pixels);
  EXPECT_EQ(warmUp.pixels, other.pixels);
}

// A cache that is dropped again and again paints what a roomy one paints.
TEST_F(TextFixture, AnEvictedCachePaintsTheSamePixels) {
  TextPainter tiny(FontFace::picture(), 256, 2048);
  Picture other(200, 200);
  RasterCanvas evicting(other, tiny);
  for (Canvas* c : {static_cast<Canvas*>(&canvas), static_cast<Canvas*>(&evicting)}) {
    c->setBrushStyle(BrushStyle::Clear);
    c->setFontColour(0x2040FF);
    for (int round = 0; round < 3; ++round)
      for (int size : {9, 30, 64, 150}) {
        c->setFontSize(size);
        c->textOut(size - 40 + round * 7, size / 2, "0123456789");
        // A character again at the same size after the cache was dropped mid-text.
        c->textOut(size - 30 + round * 5, size, "9876543210098765432100");
      }
  }
  EXPECT_EQ(picture.pixels, other.pixels);
}

// Text is UTF-8: Japanese characters are written whole, and a malformed byte is written as
// U+FFFD, the same as the character itself.
TEST_F(TextFixture, NonAsciiTextIsDecodedAsUtf8) {
  canvas.setBrushStyle(BrushStyle::Clear);
  canvas.setFontColour(0);
  canvas.setFontSize(30);  // 40 pixels per em
  canvas.textOut(10, 10, "番号");
  const Ink ink = inkOf(picture, white);
  EXPECT_GT(ink.pixels, 300);
  EXPECT_GT(ink.right - ink.left, 60);  // two full-width characters, not six bytes' worth
  EXPECT_EQ(text.measure(40, "番号"), 2 * text.measure(40, "番"));

  Picture replaced(200, 200), malformed(200, 200);
  for (auto [target, line] : {std::pair{&replaced, "1\xEF\xBF\xBD" "2"}, {&malformed, "1\xFF" "2"}}) {
    RasterCanvas c(*target, text);
    c.setBrushStyle(BrushStyle::Clear);
    c.setFontColour(0);
    c.setFontSize(30);
    c.textOut(10, 10, line);
  }
  EXPECT_EQ(replaced.pixels, malformed.pixels);
}

TEST_F(TextFixture, ExtremeSizesAndPlacesNeitherCrashNorHang) {
  canvas.setBrushStyle(BrushStyle::Clear);
  canvas.setFontColour(0);
  for (std::int32_t size : {INT32_MIN, -100000, -1, 0, 1, 2000, 49151, 49152, 100000, INT32_MAX})
    for (std::int32_t x : {INT32_MIN, -30000, 0, 150, INT32_MAX}) {
      canvas.setFontSize(size);
      canvas.textOut(x, x == 150 ? -20000 : 10, "123");
    }
  // Large text rendered straight into the picture still shows where it falls on it.
  Picture big(200, 200);
  RasterCanvas c(big, text);
  c.setBrushStyle(BrushStyle::Clear);
  c.setFontColour(0);
  c.setFontSize(3000);  // 4000 pixels per em
  c.textOut(-1150, -2500, "1");  // its stem crosses the picture
  EXPECT_GT(inkOf(big, white).pixels, 0);
}

}  // namespace
}  // namespace goldspiral

namespace goldspiral {
namespace {

// The bounds the visibility pass takes for glyphs not yet rendered, from the face's metrics in
// font units, hold every pixel the glyphs then paint: characters by sizes, each glyph alone and
// whole texts (whose pens may drift from the scaled advances).
TEST(GlyphBounds, HoldTheInkOfEveryCharacterAtEverySize) {
  const std::string characters[] = {"0", "1", "4", "7", "8", "g", "j", "Q", "W", "|", "@", "_", "番", "号", "ぴ"};
  const std::string texts[] = {"0123456789", "1111111111", "番号1000", "WjW|_@"};
  for (const int points : {1, 2, 3, 5, 7, 8, 9, 12, 15, 20, 31, 48, 77, 100, 150, 250}) {
    const auto check = [&](const std::string& text) {
      TextPainter painter;  // nothing cached: the bounds come from the metrics
      const TextScale scale = textScale(points, painter.face());
      const std::int64_t em = scale.ppem + 8, x = em, y = em / 2;
      const int width = static_cast<int>(em * (2 + static_cast<std::int64_t>(text.size()))), height = static_cast<int>(3 * em);
      Picture picture(width, height);
      const std::int64_t baseline = y + scale.ascent;
      std::vector<CoveredBox> bounds;
      painter.forEachGlyphBound(scale.ppem, x, baseline, text, [&](const CoveredBox& box) { bounds.push_back(box); });
      const CoveredBox whole = painter.inkBounds(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), points, text);
      painter.paint(picture, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), points, black, std::nullopt, text);
      for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
          if (picture.at(px, py) == white) continue;
          const bool inAny = std::any_of(bounds.begin(), bounds.end(), [&](const CoveredBox& b) {
            return px >= b.left && px <= b.right && py >= b.top && py <= b.bottom;
          });
          ASSERT_TRUE(inAny) << "\"" << text << "\" at " << points << " points: ink at " << px << "," << py;
          ASSERT_TRUE(px >= whole.left && px <= whole.right && py >= whole.top && py <= whole.bottom)
              << "\"" << text << "\" at " << points << " points: ink at " << px << "," << py << " outside the text's bounds";
        }
    };
    for (const std::string& c : characters) check(c);
    for (const std::string& t : texts) check(t);
    // Long lines, where the pens' drift adds up.
    if (points <= 20) check(std::string(60, '1')), check("0123456789012345678901234567890123456789");
  }
}

// Once its glyphs are cached, a text's bounds are its inked glyphs' boxes and nothing more: a
// space (a glyph without ink) adds nothing wherever it stands, and spaces alone have no bounds.
TEST(GlyphBounds, CachedTextsAreBoundedByTheirInkedGlyphsAlone) {
  TextPainter painter;
  for (const int points : {8, 20, 77}) {
    const TextScale scale = textScale(points, painter.face());
    const std::int64_t space = painter.measure(scale.ppem, " "), one = painter.measure(scale.ppem, "1");
    painter.measure(scale.ppem, "2");
    ASSERT_TRUE(painter.allCached(scale.ppem, "1 2")) << points;
    const auto bounds = [&](std::int64_t x, std::string_view text) {
      return painter.inkBounds(static_cast<std::int32_t>(x), 50, points, text);
    };
    const std::int64_t x = 100;
    EXPECT_TRUE(bounds(x, " ").empty()) << points;
    EXPECT_TRUE(bounds(x, "   ").empty()) << points;
    ASSERT_FALSE(bounds(x, "1").empty()) << points;
    EXPECT_EQ(bounds(x, " 1"), bounds(x + space, "1")) << points;
    EXPECT_EQ(bounds(x, "  1  "), bounds(x + 2 * space, "1")) << points;
    EXPECT_EQ(bounds(x, "1 "), bounds(x, "1")) << points;
    EXPECT_EQ(bounds(x, "1 2"), bounds(x, "1").united(bounds(x + one + space, "2"))) << points;
  }
}

// The visibility pass's choice between the cache and straight rendering, text after text.
TEST(TextCachingPolicy, CachesSmallSizesAtOnceLargeOnesFromTheirSixthText) {
  struct Text {
    std::int64_t ppem;
    bool allCached;
    bool fromCache;
  };
  struct Case {
    const char* name;
    std::int64_t cacheMaxPpem;
    std::vector<Text> texts;
  };
  const Case cases[] = {
      {"small sizes always", 4096, {{1, false, true}, {255, false, true}, {256, false, true}, {256, true, true}}},
      {"a large size from its sixth text",
       4096,
       {{257, false, false}, {257, false, false}, {257, false, false}, {257, false, false}, {257, false, false},
        {257, false, true}, {257, false, true}}},
      {"sizes counted apart",
       4096,
       {{300, false, false}, {301, false, false}, {300, false, false}, {300, false, false}, {300, false, false},
        {300, false, false}, {300, false, true}, {301, false, false}}},
      {"a large size already cached", 4096, {{1000, true, true}, {1000, false, false}}},
      {"above the cache never", 512, {{513, true, false}, {513, false, false}, {4096, false, false}, {512, false, false}}},
  };
  for (const Case& c : cases) {
    TextCachingPolicy policy;
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
      const Text& t = c.texts[i];
      EXPECT_EQ(policy.fromCache(t.ppem, c.cacheMaxPpem, t.allCached), t.fromCache) << c.name << ", text " << i;
    }
  }
}

}  // namespace
}  // namespace goldspiral
