// goldspiral-render's contact sheets as a user runs them: a cell read back draws what its values
// draw, and a misused grid or cell is refused in one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "command_runner.h"
#include "scratch_dir.h"

namespace goldspiral::testing {
namespace {

// Runs the binary whose path the build supplies as GOLDSPIRAL_RENDER, so each test drives the
// program as a user would, through its arguments, exit code and stderr.
CommandResult render(const std::vector<std::string>& args) { return runCommand(GOLDSPIRAL_RENDER, args); }

// Reads the whole file as raw bytes, so the comparisons below pass only when two files match byte
// for byte.
std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Each kind's sheet gives back each cell: --from SHEET --cell R,C draws the same file as the
// cell's values given as options.
TEST(RenderSheet, ACellReadBackFromEachKindDrawsWhatItsValuesDraw) {
  const fs::path dir = scratchDir("render_sheet_cells");
  // With --steps 3,2 the ratio sweeps 3 columns (90000, 94500, 99000) and the count sweeps 2 rows
  // (20, 120); the one grid is written as PNG, SVG and PDF so that every kind is read back.
  const CommandResult sheet = render({"--x0", "250", "--grid", "ratio=90000..99000\u00D7count=20..120", "--steps", "3,2",
                                      "--cell-size", "96", "--png", (dir / "s.png").string(), "--svg",
                                      (dir / "s.svg").string(), "--pdf", (dir / "s.pdf").string()});
  ASSERT_EQ(sheet.exitCode, 0) << sheet.err;
  struct Cell {
    std::string place, ratio, count;
  };
  // Two corners and a middle cell: cell 2,2 takes row 2's count, 120, and column 2's ratio,
  // halfway between 90000 and 99000 at 94500.
  const Cell cells[] = {{"1,1", "90000", "20"}, {"1,3", "99000", "20"}, {"2,2", "94500", "120"}};
  for (const Cell& cell : cells) {
    const fs::path alone = dir / ("alone" + cell.place + ".png");
    // The reference picture is drawn from the cell's values alone, with the same --x0 as the
    // sheet, so any value the sheet fails to carry shows up as a byte difference.
    ASSERT_EQ(render({"--x0", "250", "--ratio", cell.ratio, "--count", cell.count, "--png", alone.string()}).exitCode, 0);
    for (const char* kind : {"s.png", "s.svg", "s.pdf"}) {
      const fs::path back = dir / ("back" + cell.place + kind + ".png");
      const CommandResult r = render({"--from", (dir / kind).string(), "--cell", cell.place, "--png", back.string()});
      ASSERT_EQ(r.exitCode, 0) << kind << " " << cell.place << ": " << r.err;
      EXPECT_EQ(bytesOf(back), bytesOf(alone)) << kind << " " << cell.place;
    }
  }
}

TEST(RenderSheet, MisusesAndFilesWithoutASheetAreRefusedInOneLine) {
  const fs::path dir = scratchDir("render_sheet_refusals");
  const std::string sheet = (dir / "s.png").string(), picture = (dir / "p.png").string(), out = (dir / "out.png").string();
  // This grid separates its fields with x where the first test uses the × sign, and it must
  // succeed too; its --steps 3,2 give the 2 rows and 3 columns that the --cell cases below are
  // checked against.
  ASSERT_EQ(render({"--grid", "count=1..30xradius=10..70", "--steps", "3,2", "--cell-size", "48", "--png", sheet}).exitCode, 0);
  // A plain picture with no sheet in it, for the last case.
  ASSERT_EQ(render({"--png", picture}).exitCode, 0);
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  };
  // Misuse exits 2, while a file that is read but holds no sheet exits 1; rows and columns count
  // from 1, so 0,1 is refused and 3,1 and 1,4 fall outside the 2 by 3 grid.
  const Case cases[] = {
      {{"--grid", "bogus=1..2", "--steps", "2"}, 2, "--grid takes FIELD=FROM..TO"},
      {{"--grid", "count=1..x", "--steps", "2"}, 2, "--grid takes FIELD=FROM..TO"},
      {{"--grid", "count=1..2xcount=3..4", "--steps", "2"}, 2, "--grid takes FIELD=FROM..TO"},
      {{"--grid", "count=1..2"}, 2, "--grid needs --steps"},
      {{"--grid", "count=1..2", "--steps", "101"}, 2, "at most 100 values"},
      {{"--grid", "count=1..2", "--steps", "2,3"}, 2, "the grid sweeps one"},
      {{"--grid", "count=1..2", "--steps", "2", "--size", "300"}, 2, "--cell-size PIXELS"},
      {{"--grid", "count=1..2", "--steps", "2", "--dxf", (dir / "s.dxf").string()}, 2, "a contact sheet is written as PNG, SVG or PDF"},
      {{"--grid", "count=1..2", "--steps", "2", "--sweep", "ratio=1..2"}, 2, "--grid and --sweep"},
      {{"--cell-size", "100"}, 2, "add --grid"},
      {{"--from", sheet, "--cell", "3,1"}, 2, "has 2 rows and 3 columns"},
      {{"--from", sheet, "--cell", "1,4"}, 2, "has 2 rows and 3 columns"},
      {{"--from", sheet, "--cell", "0,1"}, 2, "--cell R takes a whole number"},
      {{"--from", sheet, "--cell", "2"}, 2, "--cell takes R,C"},
      {{"--cell", "1,1", "--from", sheet}, 2, "give it after --from SHEET"},
      {{"--from", sheet}, 2, "is a contact sheet of 2 x 3 cells: pick one with --cell R,C"},
      {{"--from", picture, "--cell", "1,1"}, 1, "no goldspiral contact sheet in this PNG picture"},
  };
  // Each case gets --png out appended, so a refusal must also leave no output file behind.
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--png", out});
    const CommandResult r = render(args);
    // Labels a failure by the case's first and last argument, which tell the cases apart.
    const std::string shown = c.args.front() + " " + c.args.back();
    EXPECT_EQ(r.exitCode, c.exitCode) << shown << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << shown << ": " << r.err;
    EXPECT_EQ(linesOf(r.err).size(), 1u) << shown << ": " << r.err;
    EXPECT_FALSE(fs::exists(out)) << shown;
  }
}

// A batch's line is one picture: a grid there is refused by its line, and the other lines drawn.
TEST(RenderSheet, ABatchsLineIsNoSheet) {
  const fs::path dir = scratchDir("render_sheet_batch");
  const fs::path lines = dir / "lines.txt", sheet = dir / "s.png", picture = dir / "p.png";
  std::ofstream(lines) << "--grid count=1..5 --steps 2 --png " << sheet.string() << "\n--png " << picture.string() << "\n";
  const CommandResult r = render({"--batch", lines.string(), "--jobs", "2"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "goldspiral-render: line 1: a batch's line is one picture, not a --grid's contact sheet.\n");
  EXPECT_FALSE(fs::exists(sheet));
  EXPECT_TRUE(fs::exists(picture));
}

}  // namespace
}  // namespace goldspiral::testing
