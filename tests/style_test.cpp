// The style's colours: OKLab, the colour maps, the contrast of numbers, and what a drawing in a
// style paints.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "canvas/colour_maps.h"
#include "canvas/contrast.h"
#include "canvas/oklab.h"
#include "canvas/recording_canvas.h"
#include "canvas/srgb_channels.h"
#include "drawing/parameters.h"
#include "drawing/spiral.h"
#include "drawing/recipe.h"
#include "drawing/style.h"
#include "drawing/style_text.h"
#include "recipe/recipe_text.h"
#include "recipe/recipe_line.h"
#include "encode/png.h"
#include "raster/picture.h"

namespace goldspiral {
namespace {

// oklabOf takes 0..255 channels. Each component must be within 2e-4 of the reference values: white
// has L = 1 with a and b at 0, and black is all zero.
TEST(Oklab, MatchesThePublishedConversion) {
  // Björn Ottosson's values for the sRGB primaries and white.
  struct Case {
    int r, g, b;
    Oklab lab;
  };
  const Case cases[] = {
      {255, 255, 255, {1.0, 0.0, 0.0}},
      {255, 0, 0, {0.627955, 0.224863, 0.125846}},
      {0, 255, 0, {0.866440, -0.233888, 0.179498}},
      {0, 0, 255, {0.452014, -0.032457, -0.311528}},
      {0, 0, 0, {0.0, 0.0, 0.0}},
  };
  for (const Case& c : cases) {
    const Oklab lab = oklabOf(c.r, c.g, c.b);
    EXPECT_NEAR(lab.L, c.lab.L, 2e-4) << c.r << "," << c.g << "," << c.b;
    EXPECT_NEAR(lab.a, c.lab.a, 2e-4) << c.r << "," << c.g << "," << c.b;
    EXPECT_NEAR(lab.b, c.lab.b, 2e-4) << c.r << "," << c.g << "," << c.b;
  }
}

TEST(Oklab, EverySrgbColourComesBack) {
  // Every fifth level per channel, 0, 5, …, 255, is 52 levels, so 52³ = 140608 colours. Each must
  // come back exactly through OKLab.
  for (int r = 0; r < 256; r += 5)
    for (int g = 0; g < 256; g += 5)
      for (int b = 0; b < 256; b += 5) {
        int r2 = -1, g2 = -1, b2 = -1;
        srgbOf(oklabOf(r, g, b), r2, g2, b2);
        ASSERT_EQ(std::tie(r2, g2, b2), std::tie(r, g, b));
      }
}

// The channel found among the steps, where it is found, is the exact conversion's for every
// value within 1e-9; it is left to the exact conversion only on a hair's breadth about a step.
TEST(SrgbChannels, FoundAmongTheStepsAsTheExactConversionRoundsThem) {
  // channelOfLinearNearby gives a negative answer when it cannot decide. A decided answer must
  // equal the exact channelOfLinear at v and at v ± 1e-9, so it holds over a small neighbourhood
  // and not just at one point.
  const auto agrees = [](double v) {
    const int nearby = channelOfLinearNearby(v);
    if (nearby < 0) return true;
    return nearby == channelOfLinear(v) && nearby == channelOfLinear(v - 1e-9) && nearby == channelOfLinear(v + 1e-9);
  };
  int undecided = 0, looked = 0;
  // Every part of the curve, black and white beyond it included, finely enough to pass between
  // any two steps (the closest lie 1/3295 apart)...
  for (int i = -20000; i <= 1020000; ++i, ++looked) {
    const double v = i * 1e-6;
    ASSERT_TRUE(agrees(v)) << v;
    undecided += channelOfLinearNearby(v) < 0;
  }
  // ... and about each step, found by halving between its two channels with the exact conversion.
  for (int k = 1; k <= 255; ++k) {
    // Bisection for the linear value where the exact channel first reaches k. above stays at
    // channel k or more and below stays under it, until they are adjacent doubles or 200 halvings
    // have passed.
    double below = 0, above = 1;
    for (int n = 0; n < 200 && std::nextafter(below, 1.0) < above; ++n) {
      const double middle = below + (above - below) / 2;
      (channelOfLinear(middle) >= k ? above : below) = middle;
    }
    // The probes start 1e-17 from the threshold on each side and grow by 1.7 up to 1e-6, so the
    // nearby answer is checked right up against the step.
    for (double away = 1e-17; away < 1e-6; away *= 1.7) {
      ASSERT_TRUE(agrees(above + away)) << k << " " << away;
      ASSERT_TRUE(agrees(below - away)) << k << " " << away;
    }
    // From 1e-8 off the step the nearby search must decide, and give k above the step and k - 1
    // below it.
    EXPECT_EQ(channelOfLinearNearby(above + 1e-8), k);
    EXPECT_EQ(channelOfLinearNearby(below - 1e-8), k - 1);
  }
  // looked / 10000 is 104 here, so fewer than 104 of the samples may be left undecided.
  EXPECT_LT(undecided, looked / 10000);
  // NaN is always undecided. Infinities clamp to black and white.
  EXPECT_EQ(channelOfLinearNearby(std::nan("")), -1);
  EXPECT_EQ(channelOfLinearNearby(-HUGE_VAL), 0);
  EXPECT_EQ(channelOfLinearNearby(HUGE_VAL), 255);
}

// The lightness range -0.2..1.2 and axes ±0.5 go past the sRGB gamut. colourOfOklab must match
// srgbOf's clamped channels packed, even for colours outside it. The fixed seed makes every run
// check the same 300000 colours.
TEST(Oklab, ColourOfOklabIsSrgbOfsColourInAndOutOfGamut) {
  std::mt19937 random(28);
  std::uniform_real_distribution<double> lightness(-0.2, 1.2), axis(-0.5, 0.5);
  for (int i = 0; i < 300000; ++i) {
    const Oklab lab{lightness(random), axis(random), axis(random)};
    int r = 0, g = 0, b = 0;
    srgbOf(lab, r, g, b);
    ASSERT_EQ(colourOfOklab(lab), packColour(r, g, b)) << lab.L << " " << lab.a << " " << lab.b;
  }
  for (int i = 0; i < 2000; ++i) {
    // Masking to 24 bits gives a random packed colour: red in the low byte, green at shift 8, blue
    // at 16.
    const Colour from = static_cast<Colour>(random() & 0xFFFFFFu), to = static_cast<Colour>(random() & 0xFFFFFFu);
    const auto channel = [](Colour c, int shift) { return static_cast<int>((static_cast<std::uint32_t>(c) >> shift) & 0xFFu); };
    const Oklab a = oklabOf(channel(from, 0), channel(from, 8), channel(from, 16));
    const Oklab b = oklabOf(channel(to, 0), channel(to, 8), channel(to, 16));
    // 101 steps from t = 0 to t = 1. mixInOklab must equal srgbOf of the straight-line OKLab
    // interpolation at every step.
    for (int step = 0; step <= 100; ++step) {
      const double t = step / 100.0;
      int r = 0, g = 0, bl = 0;
      srgbOf({a.L + (b.L - a.L) * t, a.a + (b.a - a.a) * t, a.b + (b.b - a.b) * t}, r, g, bl);
      ASSERT_EQ(mixInOklab(from, to, t), packColour(r, g, bl)) << std::hex << from << " " << to << " " << t;
    }
  }
}

TEST(ColourMaps, EndsAndMiddlesAreThePublishedOnes) {
  struct Case {
    ColourMap map;
    double t;
    int r, g, b;
  };
  const Case cases[] = {
      {ColourMap::Viridis, 0.0, 0x44, 0x01, 0x54}, {ColourMap::Viridis, 1.0, 0xfd, 0xe7, 0x25},
      {ColourMap::Viridis, 0.5, 0x21, 0x91, 0x8c}, {ColourMap::Magma, 0.0, 0x00, 0x00, 0x04},
      {ColourMap::Magma, 1.0, 0xfc, 0xfd, 0xbf},   {ColourMap::Inferno, 0.0, 0x00, 0x00, 0x04},
      {ColourMap::Inferno, 1.0, 0xfc, 0xff, 0xa4}, {ColourMap::Plasma, 0.0, 0x0d, 0x08, 0x87},
      {ColourMap::Plasma, 1.0, 0xf0, 0xf9, 0x21},  {ColourMap::Cividis, 0.0, 0x00, 0x22, 0x4e},
      {ColourMap::Cividis, 1.0, 0xfe, 0xe8, 0x38},
  };
  // Each map at t = 0 and t = 1, with Viridis also at 0.5, must give exactly the listed 8-bit
  // triple.
  for (const Case& c : cases) EXPECT_EQ(colourOfMap(c.map, c.t), packColour(c.r, c.g, c.b)) << c.t;
}

TEST(Contrast, NumbersTakeBlackOrWhiteByRelativeLuminance) {
  struct Case {
    Colour circle, number;
  };
  const Colour black = packColour(0, 0, 0), white = packColour(255, 255, 255);
  const Case cases[] = {
      {packColour(255, 0, 0), black},       // red: 5.25 against black, 4.00 against white
      {packColour(0, 0, 255), white},       // blue
      {packColour(255, 255, 0), black},     // yellow
      {packColour(0, 0, 0), white},
      {packColour(255, 255, 255), black},
      {packColour(117, 117, 117), white},  // just darker than the grey where the two are equal
      {packColour(118, 118, 118), black},
  };
  // Greys 117 and 118 bracket the switch: 117 still takes white and 118 takes black.
  for (const Case& c : cases) EXPECT_EQ(contrastingColour(c.circle), c.number) << std::hex << c.circle;
}

// The circles' colours and the numbers' as a drawing in the style paints them.
struct Painted {
  // Colours in the order the drawing paints them; caption operations are a separate kind and are
  // not collected.
  std::vector<Colour> circles, numbers;
};
// Only the count differs from the default fields, and the style replaces whatever readParameters
// set. Error messages are ignored, so a failed drawing just yields fewer colours.
Painted paint(const Style& style, std::int32_t count = 30) {
  FieldTexts texts;
  texts[Field::Count] = std::to_string(count);
  DrawingParameters p = readParameters(texts, true);
  p.style = style;
  RecordingCanvas canvas;
  drawSpiral(p, canvas, [](const std::string&) {});
  Painted painted;
  for (const PaintOp& op : canvas.ops()) {
    if (op.kind == PaintOp::Kind::Ellipse) painted.circles.push_back(op.colour);
    if (op.kind == PaintOp::Kind::Text) painted.numbers.push_back(op.colour);
  }
  return painted;
}

TEST(StyledDrawing, TheDefaultStyleIsTheFieldsColours) {
  const Painted painted = paint(Style{});
  // The default fields give red circles and white numbers.
  for (Colour c : painted.circles) EXPECT_EQ(c, packColour(255, 0, 0));
  for (Colour c : painted.numbers) EXPECT_EQ(c, packColour(255, 255, 255));
}

TEST(StyledDrawing, AGradientRunsFromTheCircleColourToItsSecondColour) {
  Style style;
  style.circles = CircleColours::Gradient;
  style.gradientTo = packColour(0, 0, 255);
  const Painted painted = paint(style);
  ASSERT_EQ(painted.circles.size(), 30u);
  // With 30 circles, t = (k - 1) / 29, so circle 1 is at t = 0 (the circle colour) and circle 30
  // at t = 1 (gradientTo).
  EXPECT_EQ(painted.circles.front(), packColour(255, 0, 0));
  EXPECT_EQ(painted.circles.back(), packColour(0, 0, 255));
  // Half-way along is half-way in OKLab.
  const Oklab red = oklabOf(255, 0, 0), blue = oklabOf(0, 0, 255);
  int r = 0, g = 0, b = 0;
  srgbOf({(red.L + blue.L) / 2, (red.a + blue.a) / 2, (red.b + blue.b) / 2}, r, g, b);
  const Colour middle = mixInOklab(packColour(255, 0, 0), packColour(0, 0, 255), 0.5);
  EXPECT_EQ(middle, packColour(r, g, b));
  // The sRGB average of red and blue would be (127, 0, 127); the OKLab midpoint comes out
  // differently.
  EXPECT_NE(middle, packColour(127, 0, 127));  // not the sRGB average
}

TEST(StyledDrawing, AMapRunsAlongTheChainAndArmsRepeatEveryN) {
  Style style;
  style.circles = CircleColours::Map;
  style.map = ColourMap::Plasma;
  Painted painted = paint(style, 30);
  // Without arms the map spans the whole chain: circle 1 takes t = 0 and circle 30 takes t = 1.
  EXPECT_EQ(painted.circles.front(), colourOfMap(ColourMap::Plasma, 0.0));
  EXPECT_EQ(painted.circles.back(), colourOfMap(ColourMap::Plasma, 1.0));
  for (const std::int32_t arms : {5, 8, 13}) {
    style.arms = arms;
    painted = paint(style, 40);
    for (std::size_t k = 0; k < painted.circles.size(); ++k) {
      EXPECT_EQ(painted.circles[k], painted.circles[k % static_cast<std::size_t>(arms)]) << arms << " arms, circle " << k + 1;
      // With arms set, t depends only on the zero-based index modulo arms. For 5 arms, circle 11
      // (k = 10) gives 10 % 5 = 0 and t = 0, the same colour as circle 1.
      EXPECT_EQ(painted.circles[k], colourOfMap(ColourMap::Plasma, static_cast<double>(k % arms) / (arms - 1)));
    }
  }
}

TEST(StyledDrawing, AListIsTakenInTurnAndNumbersContrastWithTheirCircle) {
  Style style;
  style.circles = CircleColours::List;
  style.colours = {packColour(255, 255, 0), packColour(0, 0, 128), packColour(0, 200, 0)};
  style.numbers = NumberColours::Contrast;
  const Painted painted = paint(style, 12);
  ASSERT_EQ(painted.circles.size(), 12u);
  // List colours are taken in turn by zero-based index: yellow, navy, green, then yellow again for
  // circle 4.
  for (std::size_t k = 0; k < painted.circles.size(); ++k) EXPECT_EQ(painted.circles[k], style.colours[k % 3]);
  // Every circle of the default drawing's first twelve is numbered, each over its own circle.
  ASSERT_EQ(painted.numbers.size(), 12u);
  for (std::size_t k = 0; k < painted.numbers.size(); ++k)
    EXPECT_EQ(painted.numbers[k], contrastingColour(painted.circles[k])) << k + 1;
  // Circle 1 is yellow, so its number is black; circle 2 is navy, so its number is white.
  EXPECT_EQ(painted.numbers[0], packColour(0, 0, 0));
  EXPECT_EQ(painted.numbers[1], packColour(255, 255, 255));
}

// The chain's colours against the plain formula of each scheme (the place along it, its t, the
// scheme's colour there worked out by srgbOf and the map's table), asked for in the drawing's
// order, then again backwards and at random: the places kept for arms change nothing.
TEST(StyledDrawing, EveryCircleTakesItsSchemesColourAtItsPlace) {
  // steps is the arm count when set, otherwise the count, at least 1. at = (k - 1) % steps, and t
  // = at / (steps - 1), or 0 when steps is 1. For 80 circles without arms, circle 41 gives at = 40
  // and t = 40/79 ≈ 0.506. The One scheme returns the circle colour unchanged.
  const auto reference = [](const Style& style, Colour circle, std::int32_t count, std::int32_t k) {
    const std::int64_t steps = style.arms > 0 ? style.arms : std::max(count, 1);
    const std::int64_t at = (k - 1) % steps;
    const double t = steps > 1 ? static_cast<double>(at) / static_cast<double>(steps - 1) : 0.0;
    const auto channel = [](Colour c, int shift) { return static_cast<int>((static_cast<std::uint32_t>(c) >> shift) & 0xFFu); };
    switch (style.circles) {
      case CircleColours::Gradient: {
        const Oklab a = oklabOf(channel(circle, 0), channel(circle, 8), channel(circle, 16));
        const Oklab b = oklabOf(channel(style.gradientTo, 0), channel(style.gradientTo, 8), channel(style.gradientTo, 16));
        int r = 0, g = 0, bl = 0;
        srgbOf({a.L + (b.L - a.L) * t, a.a + (b.a - a.a) * t, a.b + (b.b - a.b) * t}, r, g, bl);
        return packColour(r, g, bl);
      }
      case CircleColours::Map: return colourOfMap(style.map, t);
      case CircleColours::List: return style.colours[static_cast<std::size_t>(at) % style.colours.size()];
      case CircleColours::One: break;
    }
    return circle;
  };
  // Each scheme is parsed from its recipe text, once spanning the chain and once with arms. Style
  // 5 has 3 arms but 4 list colours, so only the first three are ever used.
  std::vector<Style> styles(6);
  setCircleColours(styles[0], "gradient:#00ff80");
  setCircleColours(styles[1], "gradient:#0000ff");
  styles[1].arms = 21;
  setCircleColours(styles[2], "map:magma");
  setCircleColours(styles[3], "map:cividis");
  styles[3].arms = 89;
  setCircleColours(styles[4], "list:#ff0000,#00ff00,#0000ff,#123456");
  setCircleColours(styles[5], "list:#ff0000,#00ff00,#0000ff,#123456");
  styles[5].arms = 3;
  std::mt19937 random(28);
  const Colour circle = packColour(200, 30, 10);
  for (const Style& style : styles)
    for (const std::int32_t count : {1, 2, 80, 200, 10001}) {
      const std::string what = circleColoursText(style) + " arms " + std::to_string(style.arms) + " count " + std::to_string(count);
      // A fresh ChainColours for each order of asking shows that circle(k) does not depend on
      // which circles were asked for before. A count of 1 takes the t = 0 path where steps is 1.
      const ChainColours colours(style, circle, 0, count);
      for (std::int32_t k = 1; k <= count; ++k) ASSERT_EQ(colours.circle(k), reference(style, circle, count, k)) << what << " circle " << k;
      const ChainColours backwards(style, circle, 0, count);
      for (std::int32_t k = count; k >= 1; --k) ASSERT_EQ(backwards.circle(k), reference(style, circle, count, k)) << what << " circle " << k;
      const ChainColours atRandom(style, circle, 0, count);
      for (int n = 0; n < 300; ++n) {
        // k is drawn from 1..count, wrapping the random value by the count.
        const auto k = static_cast<std::int32_t>(1 + random() % static_cast<unsigned>(count));
        ASSERT_EQ(atRandom.circle(k), reference(style, circle, count, k)) << what << " circle " << k;
      }
    }
}

TEST(StyleInTheRecipe, EveryStyleComesBackFromEveryKindOfRecipeText) {
  std::vector<Style> styles(6);
  styles[1].edges = Edges::Smooth;
  setCircleColours(styles[2], "gradient:#00ff80");
  setCircleColours(styles[3], "map:cividis");
  styles[3].arms = 21;
  setCircleColours(styles[4], "list:#ff0000,#00FF00,#0000ff");
  styles[4].numbers = NumberColours::Contrast;
  styles[5].background = Backgrounds::None;
  styles[5].arms = 8;
  Picture picture(4, 4);
  for (const Style& style : styles) {
    Recipe recipe;
    recipe.fields[Field::Count] = "77";
    recipe.style = style;
    // Each style must survive all three forms unchanged: entry list, one-line text, and the recipe
    // embedded in a PNG and read back.
    EXPECT_EQ(recipeOfEntries(recipeEntries(recipe)), recipe);
    EXPECT_EQ(recipeFromLine(recipeLine(recipe)), recipe);
    EXPECT_EQ(readRecipe(encodePng(picture, &recipe, 96)), recipe);
  }
  // The default style adds nothing: files in the window's look are as they always were.
  EXPECT_EQ(recipeEntries(Recipe{}).size(), fieldCount + 1);
}

TEST(StyleInTheRecipe, ValuesThatAreNoneOfTheirPartsAreRefusedSayingWhy) {
  struct Case {
    const char* name;
    const char* value;
    const char* words;
  };
  const Case cases[] = {
      {"style.edges", "blurry", "not sharp or smooth"},
      {"style.circles", "map:jet", "names no colour map"},
      {"style.circles", "gradient:red", "is not gradient:#rrggbb"},
      {"style.circles", "list:#ff0000,", "is not list:"},
      {"style.circles", "rainbow", "is not one, gradient"},
      {"style.arms", "-1", "is not 0 to 10001"},
      {"style.arms", "5x", "is not 0 to 10001"},
      {"style.numbers", "\x1b[2J", "not field or contrast"},
  };
  // Each bad entry is appended to an otherwise valid default recipe. Reading it must throw
  // RecipeRefused whose message contains the listed words; an arm count with trailing text is
  // refused just as a negative one is.
  for (const Case& c : cases) {
    auto entries = recipeEntries(Recipe{});
    entries.emplace_back(c.name, c.value);
    try {
      recipeOfEntries(entries);
      ADD_FAILURE() << c.name << "=" << c.value << " was read";
    } catch (const RecipeRefused& e) {
      EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
    }
  }
  std::string tooMany = "list:";
  // k = 0..256 builds a list of 257 colours, which setCircleColours refuses with invalid_argument
  // rather than RecipeRefused.
  for (int k = 0; k <= 256; ++k) tooMany += std::string(k ? "," : "") + "#000000";
  Style style;
  EXPECT_THROW(setCircleColours(style, tooMany), std::invalid_argument);
}

}  // namespace
}  // namespace goldspiral
