// Reading GIMP palettes: the colours of a good one, and each refusal with its reason.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "drawing/style.h"
#include "recipe/palette_file.h"
#include "scratch_dir.h"

namespace goldspiral {
namespace {

using namespace goldspiral::testing;

TEST(Palette, ColoursInOrderWithCommentsNamesAndBlankLines) {
  // The header ends in CRLF, and the Name, Columns, comment and blank lines come between it and
  // the colours; only the three 'R G B name' lines may yield colours, whether they are separated
  // by spaces or tabs or start with them.
  const std::string text =
      "GIMP Palette\r\nName: Sea\nColumns: 3\n#\n# a comment\n\n255   0   0\tRed\n  0 128 255 Sky blue\n\t1 2 3\n";
  EXPECT_EQ(paletteColours(text),
            (std::vector<Colour>{packColour(255, 0, 0), packColour(0, 128, 255), packColour(1, 2, 3)}));
}

TEST(Palette, RefusesWithItsReason) {
  std::string many = "GIMP Palette\n";
  // The loop runs maxStyleColours + 1 times, so the palette holds exactly one colour more than
  // allowed.
  for (std::size_t k = 0; k <= maxStyleColours; ++k) many += "1 2 3\n";
  std::string long_ = "GIMP Palette\n";
  // Header plus maxPaletteLines blank lines makes one line past the limit, and none of them holds
  // a colour.
  for (std::size_t k = 0; k < maxPaletteLines; ++k) long_ += "\n";
  const struct {
    std::string text, reason;
  } cases[] = {
      {"", "is empty"},
      {"GIMP palette\n1 2 3\n", "is not a GIMP palette (line 1 'GIMP palette'"},
      {"\x1b[31mGIMP\n", "line 1 '\\x1b[31mGIMP'"},
      {"GIMP Palette\n", "holds no colour"},
      {"GIMP Palette\n# only a comment\n", "holds no colour"},
      {"GIMP Palette\n255 255 256 too bright\n", "line 2 '255 255 256 too bright' is not 'R G B name'"},
      {"GIMP Palette\n1 2\n", "line 2 '1 2' is not"},
      {"GIMP Palette\n1 2 3x\n", "line 2 '1 2 3x' is not"},
      {"GIMP Palette\n1,2,3\n", "line 2 '1,2,3' is not"},
      {"GIMP Palette\n-1 2 3\n", "line 2 '-1 2 3' is not"},
      {"GIMP Palette\n0001 2 3\n", "line 2 '0001 2 3' is not"},
      {"GIMP Palette\n Name: indented\n", "line 2 ' Name: indented' is not"},
      {"GIMP Palette\n" + std::string(100, 'x') + "\n", "line 2 '" + std::string(64, 'x') + "…' is not"},
      {many, "has more than 256 colours"},
      {long_, "has more than 4096 lines"},
      {"GIMP Palette\n" + std::string(maxPaletteBytes, '#'), "is larger than 64 KiB"},
  };
  // Each text must throw std::invalid_argument, and the reason only has to occur somewhere in its
  // message, so a case names just the part that tells it apart.
  for (const auto& c : cases) {
    try {
      paletteColours(c.text);
      // This is reached only when a refused text was read, and it prints its first 40 characters.
      ADD_FAILURE() << "read: " << c.text.substr(0, 40);
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what() << "\nwant: " << c.reason;
    }
  }
}

TEST(Palette, TheFileIsNamedInEveryRefusal) {
  const auto dir = scratchDir("palette");
  const std::string good = (dir / "good.gpl").string(), big = (dir / "big.gpl").string();
  std::ofstream(good) << "GIMP Palette\n10 20 30 one\n";
  // At four times maxPaletteBytes, the file is refused for its size even though all its lines
  // would be comments.
  std::ofstream(big) << "GIMP Palette\n" << std::string(maxPaletteBytes * 4, '#');
  EXPECT_EQ(readPaletteFile(good), std::vector<Colour>{packColour(10, 20, 30)});
  const struct {
    std::string path, reason;
  } cases[] = {
      {(dir / "none.gpl").string(), "cannot be opened"},
      {dir.string(), "is a folder"},
      {big, "is larger than 64 KiB"},
      {(dir / "line\nbreak.gpl").string(), "cannot be opened"},
  };
  for (const auto& c : cases) {
    try {
      readPaletteFile(c.path);
      ADD_FAILURE() << "read " << c.path;
    } catch (const PaletteError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
      // No message may contain a newline, not even for the path that holds one.
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
      // The message must contain the first four characters of the file's name, so every refusal
      // names its file.
      EXPECT_NE(message.find(std::filesystem::path(c.path).filename().string().substr(0, 4)), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace goldspiral
