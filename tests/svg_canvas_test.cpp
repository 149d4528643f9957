// The SVG canvas: the raster's coverage as elements, escaping, and huge shapes kept exact.
#include <gtest/gtest.h>

#include "vector/svg_canvas.h"
#include "default_drawing.h"

namespace goldspiral {
namespace {

struct SvgFixture : ::testing::Test {
  TextLayout text;
  SvgCanvas svg{800, 800, text};
  void SetUp() override { svg.setPenStyle(PenStyle::Clear); }
  std::string body() const {
    const std::string d = svg.document();
    const std::size_t start = d.find(">\n", d.find("<svg")) + 2;
    return d.substr(start, d.rfind("</svg>") - start);
  }
};

TEST_F(SvgFixture, ShapesCoverWhatTheRasterCovers) {
  svg.setBrushColour(0x0000FF);
  svg.rectangle(0, 0, 801, 801);
  svg.ellipse(testing::defaults::firstX1, testing::defaults::firstY1, testing::defaults::firstX2,
              testing::defaults::firstY2);
  svg.ellipse(402, 402, 400, 400);     // reversed: one pixel
  svg.ellipse(400, 400, 400, 400);     // empty: left out
  svg.ellipse(-500, -500, -100, -100);  // wholly outside: left out
  svg.ellipse(10, 10, 31, 21);
  svg.setBrushStyle(BrushStyle::Clear);
  svg.ellipse(0, 0, 100, 100);  // nothing to paint
  EXPECT_EQ(body(),
            "<rect x=\"0\" y=\"0\" width=\"800\" height=\"800\" fill=\"#ff0000\"/>\n"
            "<circle cx=\"699.5\" cy=\"399.5\" r=\"69.5\" fill=\"#ff0000\"/>\n"
            "<circle cx=\"400.5\" cy=\"400.5\" r=\"0.5\" fill=\"#ff0000\"/>\n"
            "<ellipse cx=\"20\" cy=\"15\" rx=\"10\" ry=\"5\" fill=\"#ff0000\"/>\n");
}

// The solid pen covers the box's right column and bottom row too, as the raster's does: its
// ring in the pen colour, the brush inside.
TEST_F(SvgFixture, TheSolidPenCoversWhatTheRasterCovers) {
  svg.setPenStyle(PenStyle::Solid);
  svg.setBrushColour(0x0000FF);
  svg.rectangle(10, 10, 20, 20);
  svg.ellipse(30, 30, 40, 50);
  svg.setBrushStyle(BrushStyle::Clear);
  svg.rectangle(0, 0, 5, 5);
  EXPECT_EQ(body(),
            "<rect x=\"10\" y=\"10\" width=\"10\" height=\"10\" fill=\"#000000\"/>\n"
            "<rect x=\"11\" y=\"11\" width=\"8\" height=\"8\" fill=\"#ff0000\"/>\n"
            "<ellipse cx=\"35\" cy=\"40\" rx=\"5\" ry=\"10\" fill=\"#000000\"/>\n"
            "<ellipse cx=\"35\" cy=\"40\" rx=\"4\" ry=\"9\" fill=\"#ff0000\"/>\n"
            "<rect x=\"0\" y=\"0\" width=\"5\" height=\"5\" fill=\"#000000\"/>\n");
}

// However large, a circle stays one circle (the view box clips it), its numbers exact; one wholly
// outside the picture is left out.
TEST_F(SvgFixture, HugeShapesStayOneElementEach) {
  svg.setBrushColour(0);
  svg.ellipse(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  svg.ellipse(-2000000000, 400, 2000000000, 1000000400);
  svg.ellipse(-2000000000, -2000000000, -1999999000, -1999999000);
  EXPECT_EQ(body(),
            "<circle cx=\"-1\" cy=\"-1\" r=\"2147483647\" fill=\"#000000\"/>\n"
            "<ellipse cx=\"-0.5\" cy=\"500000399.5\" rx=\"1999999999.5\" ry=\"499999999.5\" fill=\"#000000\"/>\n");
}

TEST_F(SvgFixture, TextIsPlacedOnTheRastersBaselineAndEscaped) {
  using namespace testing::defaults;
  svg.setFontSize(firstLabelSize);
  svg.setFontColour(0xFFFFFF);
  svg.setBrushStyle(BrushStyle::Clear);
  svg.textOut(firstLabelX, firstLabelY, "1<&>\"");
  svg.setFontSize(100000);  // beyond what the raster writes: left out as there
  svg.textOut(0, 0, "2");
  EXPECT_EQ(body(), "<text x=\"" + std::to_string(firstLabelX) + "\" y=\"" + std::to_string(firstLabelBaseline) +
                        "\" font-family=\"IPAPGothic, 'IPA Pゴシック', sans-serif\" font-size=\"" + std::to_string(firstLabelPpem) +
                        "px\" fill=\"#ffffff\">1&lt;&amp;&gt;&quot;</text>\n");
}

// With smooth edges a circle is written at its exact centre and radius, and a number at its exact
// place, to a ten-thousandth of a pixel; a disc that reaches the picture is written however its
// box rounded, one of no size or wholly outside is not. Sharp edges keep the rounded places.
TEST(SvgCanvas, SmoothEdgesWriteExactPlacesAndSharpOnesTheRoundedPlaces) {
  using namespace testing::defaults;
  TextLayout text;
  const std::string families = "font-family=\"IPAPGothic, 'IPA Pゴシック', sans-serif\"";
  struct Case {
    Edges edges;
    std::string body;
  };
  const Case cases[] = {
      {Edges::Smooth,
       "<circle cx=\"699.75\" cy=\"399.375\" r=\"69.8\" fill=\"#ff0000\"/>\n"
       "<circle cx=\"399.6\" cy=\"399.5\" r=\"0.3\" fill=\"#ff0000\"/>\n"
       "<text x=\"" + std::to_string(firstLabelX) + ".25\" y=\"" + std::to_string(firstLabelBaseline - 1) + ".5\" " +
           families + " font-size=\"" + std::to_string(firstLabelPpem) + "px\" fill=\"#ffffff\">1</text>\n"},
      {Edges::Sharp,
       "<circle cx=\"699.5\" cy=\"399.5\" r=\"69.5\" fill=\"#ff0000\"/>\n"
       "<text x=\"" + std::to_string(firstLabelX) + "\" y=\"" + std::to_string(firstLabelBaseline) + "\" " + families +
           " font-size=\"" + std::to_string(firstLabelPpem) + "px\" fill=\"#ffffff\">1</text>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edges == Edges::Smooth ? "smooth" : "sharp");
    SvgCanvas svg{800, 800, text, SvgCanvas::TextAs::Text, c.edges};
    svg.setPenStyle(PenStyle::Clear);
    svg.setBrushColour(0x0000FF);
    svg.setExactPlace({0.25f, -0.125f, 0.3f});
    svg.ellipse(firstX1, firstY1, firstX2, firstY2);
    // The box (400, 400) … (400, 400) covers no pixel: half of its width is -0.5.
    svg.setExactPlace({0.1f, 0, 0.8f});
    svg.ellipse(400, 400, 400, 400);  // a disc of radius 0.3
    svg.setExactPlace({0, 0, 0.4f});
    svg.ellipse(400, 400, 400, 400);  // no size
    svg.setExactPlace({0, 0, 0.4f});
    svg.ellipse(-500, -500, -100, -100);  // wholly outside
    svg.setBrushStyle(BrushStyle::Clear);
    svg.ellipse(0, 0, 100, 100);  // nothing to paint
    svg.setFontSize(firstLabelSize);
    svg.setFontColour(0xFFFFFF);
    svg.setExactPlace({0.25f, -0.5f, 0});
    svg.textOut(firstLabelX, firstLabelY, "1");
    const std::string d = svg.document();
    const std::size_t start = d.find(">\n", d.find("<svg")) + 2;
    EXPECT_EQ(d.substr(start, d.rfind("</svg>") - start), c.body);
  }
}

}  // namespace
}  // namespace goldspiral
