// Fonts: the face found for the picture's families, a face for each layout, point sizes as
// pixels, and glyph boxes wherever their pen is.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fonts/font_config.h"
#include "fonts/glyph_cache.h"
#include "fonts/text_layout.h"
#include "fonts/text_scale.h"
#include "geometry/box.h"
#include "same_box.h"

namespace goldspiral {
namespace {

constexpr std::int64_t max32 = INT32_MAX;

TEST(Fonts, TheLayoutsFamiliesMapToTheInstalledGothic) {
  for (const char* family : {"ＭＳ Ｐゴシック", "MS Sans Serif"}) {
    const FontFile file = findFontFile(family);
    EXPECT_NE(file.path.find("ipagp"), std::string::npos) << family << " -> " << file.path;
  }
  EXPECT_FALSE(findFontFile("No Such Family At All").path.empty());  // fontconfig's best match
  ASSERT_TRUE(FontFace::picture().loaded());
}

// A face is used by one thread at a time, and each layout may write on a thread of its own (the
// window's preview, export and animation workers beside the interface thread): no two layouts
// made alone share a face, and each reads the same font file and so measures alike.
TEST(Fonts, EveryLayoutMadeAloneHasAFaceOfItsOwn) {
  TextLayout first, second, third;
  ASSERT_TRUE(first.face().loaded());
  EXPECT_NE(&first.face(), &second.face());
  EXPECT_NE(&second.face(), &third.face());
  EXPECT_NE(&first.face(), &third.face());
  EXPECT_EQ(first.face().file().path, second.face().file().path);
  EXPECT_EQ(first.measure(49, "10001"), third.measure(49, "10001"));
}

TEST(Fonts, PointSizesBecomePixelHeightsAtNinetySixDpi) {
  const FontFace& face = FontFace::picture();
  EXPECT_EQ(textScale(77, face).ppem, 103);
  EXPECT_EQ(textScale(82, face).ppem, 109);
  EXPECT_EQ(textScale(5, face).ppem, 7);  // 6.67
  EXPECT_EQ(textScale(1, face).ppem, 1);  // 1.33
  EXPECT_EQ(textScale(0, face).ppem, textScale(8, face).ppem);
  // A negative size gives the whole cell that height: -77 gives a cell of 103 pixels.
  const TextScale cell = textScale(-77, face);
  EXPECT_NEAR(cell.ascent + cell.descent, 103, 1);
  // IPAPGothic: 2048 units per em, Windows ascent 1802: a 103-pixel em has its cell top 91 above.
  EXPECT_EQ(textScale(77, face).ascent, 91);
}

// A glyph's box moves with a pen anywhere in 64 bits; a glyph without ink stays empty wherever
// its pen is.
TEST(PixelBox, GlyphBoxesMoveWithTheirPen) {
  Glyph inked, blank;
  inked.ink = {0, -10, 5, -1};
  struct Case {
    const Glyph* glyph;
    std::int64_t penX, baseline;
    LoopRange clipped;
    int line;
  };
  const LoopRange none = LoopRange::nothing();
  const Case cases[] = {
      {&inked, 795, 400, {795, 390, 799, 399}, __LINE__},
      {&inked, -5, 10, {0, 0, 0, 9}, __LINE__},
      {&inked, -6, 400, none, __LINE__},
      {&inked, max32 + 100, 400, none, __LINE__},
      {&inked, -(std::int64_t{1} << 40), 400, none, __LINE__},
      {&inked, 0, max32 + 11, none, __LINE__},
      {&blank, 400, 400, none, __LINE__},
      {&blank, 0, 0, none, __LINE__},
      {&blank, -(std::int64_t{1} << 40), max32, none, __LINE__},
  };
  for (const Case& c : cases) {
    const CoveredBox box = c.glyph->inkAt(c.penX, c.baseline);
    EXPECT_EQ(box.empty(), c.glyph->ink.empty()) << "case on line " << c.line;
    expectSameBox(clipToPicture(box, 800, 800), c.clipped, c.line);
  }
}

}  // namespace
}  // namespace goldspiral
