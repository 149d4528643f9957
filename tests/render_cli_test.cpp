// goldspiral-render as a user runs it: options, trace, file output, errors and exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "command_runner.h"
#include "default_drawing.h"

namespace goldspiral::testing {
namespace {

namespace fs = std::filesystem;

CommandResult render(const std::vector<std::string>& args) { return runCommand(GOLDSPIRAL_RENDER, args); }

std::size_t countPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

std::string tempPath(const std::string& name) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("render_cli." + std::to_string(getpid()));
  fs::create_directories(dir);
  return (dir / name).string();
}

TEST(RenderCli, TraceOfTheDefaultDrawing) {
  const CommandResult r = render({"--trace"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = linesOf(r.out);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "fill 0 0 801 801 0");
  using namespace defaults;
  EXPECT_EQ(lines[1], "ellipse " + std::to_string(firstX1) + " " + std::to_string(firstY1) + " " +
                          std::to_string(firstX2) + " " + std::to_string(firstY2) + " 255");
  EXPECT_EQ(lines[2], "text " + std::to_string(firstLabelX) + " " + std::to_string(firstLabelY) + " " +
                          std::to_string(firstLabelSize) + " 1 16777215");
  EXPECT_EQ(lines[3], std::string("caption ") + caption);
  EXPECT_EQ(countPrefix(lines, "ellipse "), circles);
  EXPECT_EQ(countPrefix(lines, "text "), labels);
  EXPECT_EQ(lines.back(), "ellipse 400 400 400 400 255");
}

TEST(RenderCli, OptionsTakeFieldTextsInBothForms) {
  const auto lines = linesOf(render({"--x0", "-5", "--y0=$10", "--radius", "0x14", "--count=1", "--color", "1,2,3",
                                     "--background=4,5,6", "--number-color", "7,8,9", "--numbers", "on", "--trace"})
                                 .out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "fill 0 0 801 801 394500");  // 6 * 65536 + 5 * 256 + 4
  EXPECT_EQ(lines[1], "ellipse 375 396 415 436 197121");
  EXPECT_EQ(lines[2], "text 381 398 22 1 591879");
  EXPECT_EQ(countPrefix(linesOf(render({"--numbers", "off", "--trace"}).out), "text "), 0u);
}

TEST(RenderCli, DrawingErrorsPrintTheErrorBoxTextAndExitOne) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
    std::size_t ellipses;
  };
  const Case cases[] = {
      {{"--number-color=abc,255,255"}, "'abc' は整数ではありません.", 0},
      {{"--x0="}, "'' は整数ではありません.", 0},
      {{"--ratio", " 1 "}, "' 1 ' は整数ではありません.", 0},
      {{"--count=10002"}, "円の数（n=）は 10001 までにしてね.", 0},
      {{"--ratio=200000"}, "不正な浮動小数点数演算命令.", 55},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("--trace");
    const std::string file = tempPath("never.bmp");
    args.insert(args.end(), {"-o", file});
    const CommandResult r = render(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, c.message + "\n");
    EXPECT_EQ(countPrefix(linesOf(r.out), "ellipse "), c.ellipses);
    EXPECT_FALSE(fs::exists(file));
  }
}

TEST(RenderCli, MisuseExitsTwoWithUsage) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--bogus"}, {"--x0"}, {"--x0", "--trace"}, {"--numbers", "maybe"}, {"--color", "1,2"},
           {"--color=1,2,3,4"}, {"-o"}, {"stray"}}) {
    const CommandResult r = render(args);
    EXPECT_EQ(r.exitCode, 2) << args[0];
    EXPECT_NE(r.err.find("usage: goldspiral-render"), std::string::npos);
    EXPECT_TRUE(r.out.empty());
  }
  const CommandResult help = render({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--number-color"), std::string::npos);
}

TEST(RenderCli, WritesTheBmpAndReportsAFileThatCannotBeCreated) {
  const std::string file = tempPath("default.bmp");
  ASSERT_EQ(render({"-o", file}).exitCode, 0);
  EXPECT_EQ(fs::file_size(file), 2560054u);

  const std::string missing = tempPath("no/such/folder/x.bmp");
  const CommandResult r = render({"-o", missing});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "ファイル " + missing + " を作成できません.\n");
}

}  // namespace
}  // namespace goldspiral::testing

namespace goldspiral::testing {
namespace {

// Permission bits stop no write of root's: the faults are made real by an unprivileged user.
TEST(RenderCli, PermissionFaultsOfAnUnprivilegedUser) {
  if (getuid() != 0 || !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs root to switch to an unprivileged user";
  const fs::path dir = fs::path(::testing::TempDir()) / ("render_perm." + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "locked");
  fs::permissions(dir, fs::perms(0777));
  fs::permissions(dir / "locked", fs::perms(0555));
  { std::ofstream(dir / "readonly.bmp") << "keep"; }
  fs::permissions(dir / "readonly.bmp", fs::perms(0444));

  for (const fs::path& target : {dir / "locked" / "x.bmp", dir / "readonly.bmp"}) {
    const CommandResult r = runCommand("/usr/bin/setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups",
                                                            GOLDSPIRAL_RENDER, "-o", target.string()});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.err, "ファイル " + target.string() + " を作成できません.\n");
  }
  EXPECT_EQ(fs::file_size(dir / "readonly.bmp"), 4u);
  EXPECT_TRUE(fs::is_empty(dir / "locked"));
}

}  // namespace
}  // namespace goldspiral::testing
