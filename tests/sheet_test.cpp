// Contact sheets: the grid's text, every cell against the picture its fields draw alone, the
// labels, and each kind's sheet of recipes read back.
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <fstream>
#include <span>
#include <iterator>
#include <string>
#include <vector>

#include "encode/sheet_document.h"
#include "output/output_pipeline.h"
#include "recipe/recipe_formats.h"
#include "recipe/sheet_recipes.h"
#include "scratch_dir.h"
#include "sheet/contact_sheet.h"
#include "sheet/grid.h"

namespace goldspiral::testing {
namespace {

// A PNG's pixels as RGB rows.
struct Rgb {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bytes;
  const std::uint8_t* at(int x, int y) const { return bytes.data() + (static_cast<std::size_t>(y) * width + x) * 3; }
};

Rgb decoded(std::span<const std::uint8_t> file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
  image.format = PNG_FORMAT_RGB;
  Rgb rgb{static_cast<int>(image.width), static_cast<int>(image.height), std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, rgb.bytes.data(), 0, nullptr));
  return rgb;
}

std::vector<std::uint8_t> fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

Grid gridOf(const std::string& text, int columns, int rows) {
  Grid grid = parseGrid(text).value();
  grid.columnSteps = columns;
  grid.rowSteps = grid.rows ? rows : 1;
  return grid;
}

TEST(Grid, ReadsOneOrTwoFieldsJoinedByEitherSign) {
  struct Case {
    std::string text;
    bool read;
    Field across = Field::Count;
    std::optional<Field> down = std::nullopt;
  };
  const Case cases[] = {
      {"ratio=90000..99000\u00D7count=50..200", true, Field::Ratio, Field::Count},
      {"ratio=90000..99000xcount=50..200", true, Field::Ratio, Field::Count},
      {"count=1..20", true, Field::Count, std::nullopt},
      // Field names and hexadecimal texts hold x too: only one way of reading it is a grid.
      {"x0=0x10..0x20xy0=1..2", true, Field::X0, Field::Y0},
      {"y0=1..2xx0=3..4", true, Field::Y0, Field::X0},
      {"ratio=1..2xratio=3..4", false, Field::Count, std::nullopt},  // one field on both axes
      {"bogus=1..2", false, Field::Count, std::nullopt},
      {"count=1..", false, Field::Count, std::nullopt},
      {"count=5", false, Field::Count, std::nullopt},
      {"count", false, Field::Count, std::nullopt},  // a growth is no sweep
      {"count=1..2xcount", false, Field::Count, std::nullopt},
      {"", false, Field::Count, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto grid = parseGrid(c.text);
    ASSERT_EQ(grid.has_value(), c.read) << c.text;
    if (!grid) continue;
    EXPECT_EQ(grid->columns.field, c.across) << c.text;
    EXPECT_EQ(grid->rows.has_value(), c.down.has_value()) << c.text;
    if (c.down && grid->rows) {
      EXPECT_EQ(grid->rows->field, *c.down) << c.text;
    }
  }
}

// Every cell of the sheet's raster is, pixel for pixel, the PNG its fields make alone at the
// cell's size; and each cell of the SVG holds exactly the elements of its own SVG.
TEST(ContactSheet, EachCellIsThePictureItsFieldsDrawAlone) {
  const fs::path dir = scratchDir("sheet_cells");
  ContactSheet sheet;
  sheet.grid = gridOf("ratio=90000..99000xcount=20..120", 3, 2);
  sheet.cellSize = 150;
  sheet.recipe.style.edges = Edges::Smooth;  // the exact places, which a shift of a pixel would spoil
  sheet.outputs = {{OutputKind::Png, (dir / "s.png").string()}, {OutputKind::Svg, (dir / "s.svg").string()}};
  writeContactSheet(sheet, 3);
  TextLayout text;
  const SheetRequest laidOut = sheetRequestOf(sheet, text);
  ASSERT_EQ(laidOut.recipes.cells.size(), 6u);

  const Rgb page = decoded(fileBytes(dir / "s.png"));
  EXPECT_EQ(page.width, laidOut.width);
  EXPECT_EQ(page.height, laidOut.height);
  const std::vector<std::uint8_t> svgBytes = fileBytes(dir / "s.svg");
  const std::string svg(svgBytes.begin(), svgBytes.end());
  for (std::size_t i = 0; i < laidOut.recipes.cells.size(); ++i) {
    const SheetCell& cell = laidOut.recipes.cells[i];
    OutputRequest alone;
    alone.recipe = cell.recipe;
    alone.size = sheet.cellSize;
    const Rgb picture = decoded(outputBytes(alone, OutputKind::Png));
    const auto [x, y] = laidOut.places[i];
    int differing = 0;
    for (int row = 0; row < sheet.cellSize; ++row)
      for (int column = 0; column < sheet.cellSize; ++column)
        differing += std::memcmp(picture.at(column, row), page.at(x + column, y + row), 3) != 0;
    EXPECT_EQ(differing, 0) << "cell " << cell.row << "," << cell.column;

    alone.svgStatesSize = false;
    const Bytes own = outputBytes(alone, OutputKind::Svg);
    const std::string ownSvg(own.begin(), own.end());
    const std::size_t begin = ownSvg.find("</metadata>\n") + 12, end = ownSvg.rfind("</svg>");
    const std::string placed = "<svg x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"150\" height=\"150\" "
                               "viewBox=\"0 0 150 150\">\n" + ownSvg.substr(begin, end - begin) + "</svg>\n";
    EXPECT_NE(svg.find(placed), std::string::npos) << "cell " << cell.row << "," << cell.column;
  }
  // The cells' values: the first field across, the second down.
  EXPECT_EQ(laidOut.recipes.cells[1].recipe.fields[Field::Ratio], "94500");
  EXPECT_EQ(laidOut.recipes.cells[1].recipe.fields[Field::Count], "20");
  EXPECT_EQ(laidOut.recipes.cells[5].recipe.fields[Field::Ratio], "99000");
  EXPECT_EQ(laidOut.recipes.cells[5].recipe.fields[Field::Count], "120");
  EXPECT_EQ(laidOut.recipes.cells[5].row, 2);
  EXPECT_EQ(laidOut.recipes.cells[5].column, 3);
}

// The texts the sheet writes: the axes' titles in the window's words, each column's and row's
// value, and each cell's caption, in the page's operations and in the SVG as text.
TEST(ContactSheet, LabelsTheAxesWithTheWindowsNamesAndEachCellWithItsValues) {
  const fs::path dir = scratchDir("sheet_labels");
  ContactSheet sheet;
  sheet.grid = gridOf("ratio=90000..99000\u00D7count=20..120", 2, 3);
  sheet.cellSize = 100;
  sheet.outputs = {{OutputKind::Svg, (dir / "s.svg").string()}};
  TextLayout text;
  const SheetRequest laidOut = sheetRequestOf(sheet, text);
  std::vector<std::string> texts;
  for (const PaintOp& op : laidOut.page)
    if (op.kind == PaintOp::Kind::Text) texts.push_back(op.text);
  const std::vector<std::string> expected = {
      "n= \u2193", "1回あたりの縮小率 x 0.00001 \u2192", "90000", "99000", "20", "ratio=90000  count=20",
      "ratio=99000  count=20", "70", "ratio=90000  count=70", "ratio=99000  count=70", "120", "ratio=90000  count=120",
      "ratio=99000  count=120"};
  EXPECT_EQ(texts, expected);

  writeContactSheet(sheet, 2);
  const std::vector<std::uint8_t> bytes = fileBytes(dir / "s.svg");
  const std::string svg(bytes.begin(), bytes.end());
  for (const std::string& label : expected) EXPECT_NE(svg.find(">" + label + "</text>"), std::string::npos) << label;

  // One field: one row, without the rows' title or values.
  sheet.grid = gridOf("radius=10..90", 3, 1);
  std::vector<std::string> row;
  for (const PaintOp& op : sheetRequestOf(sheet, text).page)
    if (op.kind == PaintOp::Kind::Text) row.push_back(op.text);
  EXPECT_EQ(row, (std::vector<std::string>{"radius \u2192", "10", "50", "90", "radius=10", "radius=50", "radius=90"}));
}

// Each kind carries every cell's recipe, read back as written, and no recipe of a picture of
// its own; a picture's file holds no sheet.
TEST(ContactSheet, EveryKindCarriesEachCellsRecipe) {
  const fs::path dir = scratchDir("sheet_recipes");
  ContactSheet sheet;
  sheet.grid = gridOf("color.red=0..255xnumber-color.green=9..99", 2, 2);
  sheet.recipe.fields[Field::X0] = "$1F";
  sheet.recipe.style.circles = CircleColours::Gradient;
  sheet.cellSize = 64;
  for (const char* name : {"s.png", "s.svg", "s.pdf"}) {
    const OutputKind kind = std::string(name) == "s.png" ? OutputKind::Png : std::string(name) == "s.svg" ? OutputKind::Svg : OutputKind::Pdf;
    sheet.outputs.push_back({kind, (dir / name).string()});
  }
  writeContactSheet(sheet, 4);
  TextLayout text;
  const SheetRecipes expected = sheetRequestOf(sheet, text).recipes;
  EXPECT_EQ(expected.cells.size(), 4u);
  EXPECT_EQ(sheetFromLine(sheetLine(expected)), expected);
  for (const char* name : {"s.png", "s.svg", "s.pdf"}) {
    const std::vector<std::uint8_t> bytes = fileBytes(dir / name);
    RecipeInput input{std::span<const std::uint8_t>(bytes)};
    EXPECT_EQ(readSheet(input), expected) << name;
    EXPECT_FALSE(readRecipe(std::span<const std::uint8_t>(bytes))) << name << " reads as one picture";
  }
  for (const OutputKind kind : {OutputKind::Png, OutputKind::Svg, OutputKind::Pdf}) {
    OutputRequest alone;
    alone.size = 64;
    const Bytes picture = outputBytes(alone, kind);
    RecipeInput input{std::span<const std::uint8_t>(picture)};
    EXPECT_THROW(readSheet(input), FileRefused) << infoOf(kind).name;
  }
  EXPECT_FALSE(sheetFromLine("goldspiral:sheet 1x1 | 2,1 x0=1"));  // a cell outside the sheet
  EXPECT_FALSE(sheetFromLine("goldspiral:recipe x0=1"));
}

// A cell whose drawing stops names itself, and nothing is written.
TEST(ContactSheet, ACellThatCannotBeDrawnIsSaidAndNothingIsWritten) {
  const fs::path dir = scratchDir("sheet_fails");
  ContactSheet sheet;
  sheet.grid = gridOf("count=9000..10002", 3, 1);  // 10002 circles are one too many
  sheet.cellSize = 64;
  sheet.outputs = {{OutputKind::Png, (dir / "s.png").string()}};
  try {
    writeContactSheet(sheet, 2);
    ADD_FAILURE() << "the sheet was written";
  } catch (const UserError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("cell 1,3: ", 0), 0u) << e.what();
  }
  EXPECT_FALSE(fs::exists(dir / "s.png"));
}

}  // namespace
}  // namespace goldspiral::testing
