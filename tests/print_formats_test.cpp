// The pieces behind large pictures and print outputs: the streamed PNG encoder against the
// whole-picture one, the recipe in PDF and DXF files, and the file written piece by piece.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "canvas/recording_canvas.h"
#include "drawing/parameters.h"
#include "drawing/spiral.h"
#include "encode/dxf_document.h"
#include "encode/pdf_document.h"
#include "encode/png.h"
#include "encode/png_stream.h"
#include "recipe/recipe_line.h"
#include "files/streamed_file.h"
#include "scratch_dir.h"

namespace goldspiral::testing {
namespace {

Picture noisy(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  Picture picture(width, height);
  for (std::uint32_t& pixel : picture.pixels) pixel = 0xFF000000u | (random() & (random() % 3 == 0 ? 0xFFFFFFu : 0x0F0F0Fu));
  return picture;
}

// Fed in bands of any height, from a band picture or the whole one, the streamed encoder writes
// the very bytes the whole-picture encoder does, at any resolution.
TEST(PrintFormats, StreamedPngIsTheWholePicturesPng) {
  Recipe recipe;
  recipe.fields[Field::X0] = "-12";
  for (const auto& [width, height, bandRows, dpi] :
       {std::tuple{1, 1, 1, 96}, {37, 23, 8, 300}, {300, 200, 64, 72}, {300, 200, 200, 1}}) {
    const Picture picture = noisy(width, height, static_cast<unsigned>(width * height));
    const std::vector<std::uint8_t> whole = encodePng(picture, &recipe, dpi);
    std::vector<std::uint8_t> streamed;
    {
      PngStream png(width, height, dpi, &recipe, [&](std::span<const std::uint8_t> b) { streamed.insert(streamed.end(), b.begin(), b.end()); });
      for (int top = 0; top < height; top += bandRows) {
        const int rows = std::min(bandRows, height - top);
        Picture band(width, height, top, rows);
        for (int y = top; y < top + rows; ++y) std::copy_n(picture.row(y), width, band.row(y));
        png.writeRows(band, top, rows);
      }
      png.finish();
    }
    EXPECT_EQ(streamed, whole) << width << "x" << height << " in bands of " << bandRows;
  }
  // 96 pixels per inch is the 3780 pixels per metre of every PNG so far.
  EXPECT_EQ(encodePng(Picture(2, 2), nullptr, 96), encodePng(Picture(2, 2)));
}

// A sink that fails stops the encoder with its own error.
TEST(PrintFormats, StreamedPngPassesOnTheSinksFailure) {
  PngStream png(2000, 2000, 96, nullptr, [](std::span<const std::uint8_t>) { throw FileWriteError(ENOSPC); });
  const Picture picture = noisy(2000, 2000, 7);
  EXPECT_THROW(
      {
        png.writeRows(picture, 0, 2000);
        png.finish();
      },
      FileWriteError);
}

// Field texts of any bytes come back from the PDF's document information and the DXF's
// comment, and from nothing else.
TEST(PrintFormats, RecipesComeBackFromPdfAndDxf) {
  TextLayout text;
  RecordingCanvas canvas;
  drawSpiral(readParameters(FieldTexts{}, true), canvas, [](const std::string&) {});
  const std::string texts[] = {"", " 7", "$1F", "a&b=c%d", "(x) \\ y", "漢字", "line\nbreak\r", std::string("\0\x7f\xff", 3)};
  for (const std::string& t : texts) {
    Recipe recipe;
    recipe.fields[Field::X0] = t;
    recipe.fields[Field::NumberBlue] = t + t;
    recipe.numbered = t.size() % 2 == 0;
    EXPECT_EQ(recipeFromLine(recipeLine(recipe)), recipe);
    EXPECT_EQ(readRecipe(pdfDocument(canvas.ops(), recipe, text, 800.0 / 96)), recipe) << t;
    EXPECT_EQ(readRecipe(dxfDocument(canvas.ops(), recipe, text, 211.6)), recipe) << t;
  }
  std::vector<std::uint8_t> pdf = pdfDocument(canvas.ops(), Recipe{}, text, 1);
  const std::string line = recipeLine(Recipe{});
  for (const std::string& damaged : {line.substr(0, line.size() - 12), line + "&extra", line.substr(1),
                                     std::string(recipeLinePrefix) + "x0=%G1"}) {
    EXPECT_FALSE(recipeFromLine(damaged)) << damaged;
    const std::string dxf = "999\n" + damaged + "\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
    EXPECT_FALSE(readRecipe(std::span(reinterpret_cast<const std::uint8_t*>(dxf.data()), dxf.size()))) << damaged;
  }
  const std::string bare = "%PDF-1.5\n1 0 obj << /Keywords (nothing here) >> endobj\n";
  EXPECT_FALSE(readRecipe(std::span(reinterpret_cast<const std::uint8_t*>(bare.data()), bare.size())));
}

// A streamed file appears whole at commit, over the old one or as a new one, keeps an existing
// file's other names when it has them, and leaves nothing when it is not committed.
TEST(PrintFormats, StreamedFileIsPutInPlaceWholeOrNotAtAll) {
  const fs::path dir = scratchDir("streamed_file");
  const std::vector<std::uint8_t> first(100000, 'a'), second(50, 'b');
  const auto written = [&](const fs::path& p) {
    StreamedFile file(p.string());
    file.write(first);
    EXPECT_FALSE(fs::exists(p) && fs::file_size(p) == first.size() + second.size()) << "seen before commit";
    file.write(second);
    file.commit();
  };
  std::vector<std::uint8_t> whole = first;
  whole.insert(whole.end(), second.begin(), second.end());

  written(dir / "new.bin");
  EXPECT_EQ(readBytes(dir / "new.bin"), whole);
  writeText(dir / "old.bin", std::string(300000, 'x'));
  written(dir / "old.bin");
  EXPECT_EQ(readBytes(dir / "old.bin"), whole);
  // A file of two names is written in place, so both names see the new bytes.
  writeText(dir / "linked.bin", std::string(300000, 'x'));
  fs::create_hard_link(dir / "linked.bin", dir / "other-name.bin");
  written(dir / "linked.bin");
  EXPECT_EQ(readBytes(dir / "other-name.bin"), whole);
  {
    StreamedFile file((dir / "abandoned.bin").string());
    file.write(first);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4) << "a temporary file is left";
  EXPECT_THROW(StreamedFile(dir.string()), FileCreateError);
  EXPECT_THROW(StreamedFile((dir / "no" / "such.bin").string()), FileCreateError);
}

}  // namespace
}  // namespace goldspiral::testing
