// goldspiral-render as a user runs it: options, trace, file output, errors and exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "command_runner.h"
#include "default_drawing.h"
#include "requirement.h"
#include "scratch_dir.h"

namespace goldspiral::testing {
namespace {

namespace fs = std::filesystem;

CommandResult render(const std::vector<std::string>& args) { return runCommand(GOLDSPIRAL_RENDER, args); }

std::size_t countPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

std::string tempPath(const std::string& name) {
  static const fs::path dir = scratchDir("render_cli");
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

// A style without a background paints none, and its trace shows none: the rest is the default
// drawing's trace, line for line.
TEST(RenderCli, TraceLeavesOutTheBackgroundNotPainted) {
  const CommandResult plain = render({"--trace"}), none = render({"--background", "none", "--trace"});
  ASSERT_EQ(none.exitCode, 0) << none.err;
  const auto lines = linesOf(none.out), plainLines = linesOf(plain.out);
  ASSERT_FALSE(plainLines.empty());
  EXPECT_EQ(countPrefix(lines, "fill "), 0u);
  EXPECT_EQ(lines, std::vector<std::string>(plainLines.begin() + 1, plainLines.end()));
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
      {{"--number-color=abc,255,255"}, "--number-color: 'abc' は整数ではありません.", 0},
      {{"--x0="}, "--x0: '' は整数ではありません.", 0},
      {{"--ratio", " 1 "}, "--ratio: ' 1 ' は整数ではありません.", 0},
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
    EXPECT_EQ(r.err, "goldspiral-render: " + c.message + "\n");
    EXPECT_EQ(countPrefix(linesOf(r.out), "ellipse "), c.ellipses);
    EXPECT_FALSE(fs::exists(file));
  }
}

TEST(RenderCli, MisuseExitsTwoWithOneLineThatSaysWhy) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--bogus", "--trace"}, {"--x0"}, {"--x0", "--trace"}, {"--numbers", "maybe", "--trace"},
           {"--color", "1,2", "--trace"}, {"--color=1,2,3,4", "--trace"}, {"-o"}, {"stray", "--trace"},
           {"--svg-text", "paths", "--trace"}}) {
    const CommandResult r = render(args);
    EXPECT_EQ(r.exitCode, 2) << args[0];
    EXPECT_EQ(linesOf(r.err).size(), 1u) << r.err;
    EXPECT_EQ(r.err.rfind("goldspiral-render: ", 0), 0u) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
  // An unknown option is named as one, whatever follows it.
  EXPECT_EQ(render({"--bogus", "--trace"}).err, "goldspiral-render: unknown option --bogus (see goldspiral-render --help)\n");
  EXPECT_EQ(render({"--\x1b]0;x\x07", "1"}).err,
            "goldspiral-render: unknown option --\\x1b]0;x\\x07 (see goldspiral-render --help)\n");
  const CommandResult help = render({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--number-color"), std::string::npos);
}

// The renderer's files: each case starts from a folder holding old.png ("old") and a read-only
// ro.png ("ro"), and ends with exactly the files it lists; {dir} stands for the folder.
TEST(RenderCli, OutputsAreWrittenWholeOrNotAtAll) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string err;                 // the whole of standard error
    std::string outStart;            // what standard output begins with
    std::vector<std::string> files;  // the folder afterwards; old.png and ro.png unchanged unless listed
  };
  const std::string png = "\x89PNG";
  const Case cases[] = {
      {{"-o", "{dir}/a.bmp", "--png", "{dir}/a.png", "--svg", "{dir}/a.svg"}, 0, "", "", {"a.bmp", "a.png", "a.svg"}},
      // One output that cannot be written leaves every target as it was.
      {{"--png", "{dir}/ok.png", "--svg", "{dir}/missing/x.svg"}, 1,
       "goldspiral-render: ファイル {dir}/missing/x.svg を作成できません (No such file or directory)\n", "", {}},
      {{"--png", "{dir}/old.png", "-o", "{dir}/ro.png"}, 1,
       "goldspiral-render: ファイル {dir}/ro.png を作成できません (Permission denied)\n", "", {}},
      // Standard output, as "-" and as /dev/stdout on a pipe.
      {{"--png", "-"}, 0, "", png, {}},
      {{"--png", "/dev/stdout", "-o", "{dir}/b.bmp"}, 0, "", png, {"b.bmp"}},
      {{"--png", "-", "--svg", "-"}, 2, "goldspiral-render: only one output may be standard output (-) (see goldspiral-render --help)\n", "", {}},
      {{"--svg", "-", "--trace"}, 2,
       "goldspiral-render: --svg - and --trace would both write to standard output (see goldspiral-render --help)\n", "", {}},
      // Nothing to do, or one file twice.
      {{}, 2, "goldspiral-render: nothing to do: add an output (-o FILE, --png FILE, --svg FILE, --pdf FILE or --dxf FILE) or --trace (see goldspiral-render --help)\n", "", {}},
      {{"-o", "{dir}/x.png", "--png", "{dir}/../" + std::string("{base}") + "/x.png"}, 2,
       "goldspiral-render: -o and --png name the same file {dir}/x.png (see goldspiral-render --help)\n", "", {}},
      // Errors say which option or which file.
      {{"--count", "99999999999", "-o", "{dir}/c.bmp"}, 1, "goldspiral-render: --count: '99999999999' は整数ではありません.\n", "", {}},
      {{"--color", "1,x,3", "-o", "{dir}/c.bmp"}, 1, "goldspiral-render: --color: 'x' は整数ではありません.\n", "", {}},
      {{"--version"}, 0, "", "goldspiral-render " GOLDSPIRAL_VERSION "\n", {}},
  };
  for (const Case& c : cases) {
    const fs::path dir = fs::path(tempPath("outputs")).parent_path() / "outputs";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "old.png") << "old";
    std::ofstream(dir / "ro.png") << "ro";
    fs::permissions(dir / "ro.png", fs::perms(0444));
    const auto expand = [&](std::string text) {
      for (const auto& [from, to] : {std::pair<std::string, std::string>{"{dir}", dir.string()}, {"{base}", dir.filename().string()}})
        for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
      return text;
    };
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(expand(a));
    const CommandResult r = render(args);
    const std::string what = args.empty() ? "(no arguments)" : args[0] + " " + (args.size() > 1 ? args[1] : "");
    EXPECT_EQ(r.exitCode, c.exitCode) << what << ": " << r.err;
    EXPECT_EQ(r.err, expand(c.err)) << what;
    EXPECT_EQ(r.out.substr(0, c.outStart.size()), c.outStart) << what;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = c.files;
    expected.insert(expected.end(), {"old.png", "ro.png"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected) << what;
    std::ifstream old(dir / "old.png"), ro(dir / "ro.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old") << what;
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(ro), {}), "ro") << what;
  }
}

TEST(RenderCli, WritesTheBmp) {
  const std::string file = tempPath("default.bmp");
  ASSERT_EQ(render({"-o", file}).exitCode, 0);
  EXPECT_EQ(fs::file_size(file), 2560054u);
}

// A file named through a chain of symbolic links is written where the chain ends, whether that
// file exists or not, relative links read from their own folder; every link stays a link.
TEST(RenderCli, WritesWhereAChainOfLinksEnds) {
  struct Chain {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
    std::string name, end;
    bool endExists;
  };
  const Chain chains[] = {
      {"two links to a file", {{"a.bmp", "b.bmp"}, {"b.bmp", "end.bmp"}}, "a.bmp", "end.bmp", true},
      {"two links to nothing yet", {{"a.bmp", "b.bmp"}, {"b.bmp", "end.bmp"}}, "a.bmp", "end.bmp", false},
      {"three links through a folder",
       {{"a.bmp", "sub/b.bmp"}, {"sub/b.bmp", "../c.bmp"}, {"c.bmp", "sub/end.bmp"}},
       "a.bmp",
       "sub/end.bmp",
       true},
  };
  for (const Chain& chain : chains) {
    const fs::path dir = scratchDir("link-chain");
    fs::create_directories(dir / "sub");
    for (const auto& [name, target] : chain.links) fs::create_symlink(target, dir / name);
    if (chain.endExists) std::ofstream(dir / chain.end) << "old";
    const CommandResult r = render({"-o", (dir / chain.name).string()});
    ASSERT_EQ(r.exitCode, 0) << chain.what << ": " << r.err;
    for (const auto& [name, target] : chain.links)
      EXPECT_TRUE(fs::is_symlink(dir / name)) << chain.what << ": " << name << " is no longer a link";
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(dir / chain.end))) << chain.what;
    EXPECT_EQ(fs::file_size(dir / chain.end), 2560054u) << chain.what;
  }
}

// A PNG or an SVG carries the values it was drawn from: --from draws it again, byte for byte,
// and later options change them.
TEST(RenderCli, FromRedrawsAPictureFromItsRecipe) {
  const std::string png = tempPath("recipe.png"), svg = tempPath("recipe.svg");
  ASSERT_EQ(render({"--x0", "-120", "--color", "0,128,255", "--count", "321", "--ratio=$17000", "--numbers", "off",
                    "--png", png, "--svg", svg})
                .exitCode,
            0);
  const auto bytesOf = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const std::string& from : {png, svg}) {
    const std::string again = tempPath("again" + fs::path(from).extension().string());
    const CommandResult r = render({"--from", from, fs::path(from).extension() == ".png" ? "--png" : "--svg", again});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(bytesOf(again), bytesOf(from)) << from;
  }
  // Options after --from change what it gave; options before it are replaced.
  const auto traced = linesOf(render({"--count", "5", "--from", png, "--count", "2", "--trace"}).out);
  EXPECT_EQ(countPrefix(traced, "ellipse "), 2u);
  EXPECT_EQ(countPrefix(traced, "text "), 0u);  // numbers off, from the file

  const std::string plain = tempPath("plain.svg");
  std::ofstream(plain) << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
  const CommandResult none = render({"--from", plain, "--trace"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.err.find("no goldspiral recipe"), std::string::npos) << none.err;
  const CommandResult missing = render({"--from", tempPath("nothing-here.png"), "--trace"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("(No such file or directory)"), std::string::npos) << missing.err;
}

// Smooth edges go into the PNG's recipe and come back through --from, byte for byte; the smooth
// picture differs from the sharp one only along the circles' edges.
TEST(RenderCli, SmoothEdgesComeBackFromTheRecipe) {
  const std::string smooth = tempPath("smooth.png"), again = tempPath("smooth-again.png"), sharp = tempPath("sharp.png");
  ASSERT_EQ(render({"--edges", "smooth", "--count", "60", "--png", smooth}).exitCode, 0);
  ASSERT_EQ(render({"--from", smooth, "--png", again}).exitCode, 0);
  ASSERT_EQ(render({"--from", smooth, "--edges", "sharp", "--png", sharp}).exitCode, 0);
  const auto bytesOf = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(bytesOf(again), bytesOf(smooth));
  EXPECT_NE(bytesOf(sharp), bytesOf(smooth));
  const CommandResult plain = render({"--count", "60", "--png", tempPath("plain.png")});
  ASSERT_EQ(plain.exitCode, 0);
  EXPECT_EQ(bytesOf(tempPath("plain.png")), bytesOf(sharp));
  const CommandResult bad = render({"--edges", "soft", "--trace"});
  EXPECT_EQ(bad.exitCode, 2);
}

// A file --from or --animate-to names is read in its place on the command line: a misuse before
// it ends the run (exit 2) without reading it, one after it only once it was read, and what is
// checked of the whole line (an output to write, a video's name) after every file.
TEST(RenderCli, FilesAndMisusesEndTheRunInTheirOrderOnTheLine) {
  const std::string good = tempPath("order.png"), missing = tempPath("order-missing.png");
  ASSERT_EQ(render({"--count", "3", "--png", good}).exitCode, 0);
  const std::string cannotOpen = "goldspiral-render: " + missing + " を開けません (cannot open the file) (No such file or directory)\n";
  const auto misuse = [](const std::string& why) { return "goldspiral-render: " + why + " (see goldspiral-render --help)\n"; };
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string err;
  };
  const Case cases[] = {
      {{"--from", missing, "--bogus"}, 1, cannotOpen},
      {{"--bogus", "--from", missing}, 2, misuse("unknown option --bogus")},
      {{"--from", missing, "--x0"}, 1, cannotOpen},
      {{"--from", good, "--x0"}, 2, misuse("--x0 needs a value")},
      {{"--from", good, "--animate-to", missing, "--numbers", "maybe"}, 1, cannotOpen},
      {{"--from", good, "--animate-to", good, "--numbers", "maybe"}, 2, misuse("--numbers takes on or off")},
      {{"--from", missing}, 1, cannotOpen},
      {{"--from", good}, 2,
       misuse("nothing to do: add an output (-o FILE, --png FILE, --svg FILE, --pdf FILE or --dxf FILE) or --trace")},
      {{"--animate-to", missing, "--video", "x.avi"}, 1, cannotOpen},
      {{"--animate-to", good, "--video", "x.avi"}, 2, misuse("--video x.avi: the name must end in .webm, .mp4, .gif or .png")},
      {{"--help", "--from", missing}, 1, cannotOpen},
  };
  for (const Case& c : cases) {
    const CommandResult r = render(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << " " << c.args[1] << ": " << r.err;
    EXPECT_EQ(r.err, c.err) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(r.out, "");
  }
}

// Every kind of file goldspiral writes gives back through --from the drawing it was made from: a
// picture its fields, a video its first frame's fields and its animation, which --video makes
// again byte for byte.
TEST(RenderCli, FromReadsBackEveryKindGoldspiralWrites) {
  const std::vector<std::string> fields = {"--x0", "-120", "--color", "0,128,255", "--count", "37", "--ratio=$17000",
                                           "--numbers", "off"};
  const auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = fields;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const auto bytesOf = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const CommandResult direct = render(with({"--trace"}));
  ASSERT_EQ(direct.exitCode, 0) << direct.err;
  for (const char* option : {"--png", "--svg", "--pdf", "--dxf"}) {
    const std::string file = tempPath(std::string("kind.") + (option + 2));
    ASSERT_EQ(render(with({option, file})).exitCode, 0) << option;
    const CommandResult again = render({"--from", file, "--trace"});
    EXPECT_EQ(again.exitCode, 0) << option << ": " << again.err;
    EXPECT_EQ(again.out, direct.out) << option;
  }
  const std::vector<std::string> animation = {"--animate", "x0=-120..40", "--frames", "3", "--fps", "12", "--size", "32"};
  const std::string frames = tempPath("kind-frames.png");  // every frame exact: the animation itself
  std::vector<std::string> framesRun = with(animation);
  framesRun.insert(framesRun.end(), {"--video", frames});
  ASSERT_EQ(render(framesRun).exitCode, 0);
  for (const char* extension : {".webm", ".mp4", ".gif", ".png"}) {
    const std::string video = tempPath(std::string("kind-video") + extension);
    std::vector<std::string> args = with(animation);
    args.insert(args.end(), {"--video", video});
    ASSERT_EQ(render(args).exitCode, 0) << extension;
    const CommandResult start = render({"--from", video, "--trace"});
    EXPECT_EQ(start.exitCode, 0) << extension << ": " << start.err;
    EXPECT_EQ(start.out, direct.out) << extension;
    const std::string again = tempPath(std::string("kind-again") + extension + ".png");
    const CommandResult remade = render({"--from", video, "--size", "32", "--video", again});
    EXPECT_EQ(remade.exitCode, 0) << extension << ": " << remade.err;
    EXPECT_EQ(bytesOf(again), bytesOf(frames)) << extension;
    // As a tween's target, a video is its first frame.
    const std::string tween = tempPath(std::string("kind-tween") + extension + ".gif");
    const CommandResult toIt = render({"--animate-to", video, "--frames", "2", "--size", "32", "--video", tween});
    EXPECT_EQ(toIt.exitCode, 0) << extension << ": " << toIt.err;
    const std::string fromStart = tempPath(std::string("kind-start") + extension + ".png");
    ASSERT_EQ(render({"--animate-to", tempPath("kind.png"), "--frames", "2", "--size", "32", "--video", fromStart + ".gif"}).exitCode, 0);
    EXPECT_EQ(bytesOf(tween), bytesOf(fromStart + ".gif")) << extension;
  }
}

// Without the stand-in face the numbers are written in another, or not at all, and the renderer
// says so once; the exit status stays.
TEST(RenderCli, AMissingFaceIsReportedOnce) {
  const fs::path dir = fs::path(tempPath("fonts")).parent_path() / "fonts";
  fs::create_directories(dir / "none");
  const auto configWith = [&](const std::string& name, const std::string& folder) {
    std::ofstream(dir / name) << "<?xml version=\"1.0\"?><fontconfig><dir>" << folder << "</dir><cachedir>" << (dir / "cache").string()
                              << "</cachedir></fontconfig>";
    return (dir / name).string();
  };
  struct Case {
    std::string config;
    std::vector<std::string> args;
    std::string err;  // how standard error begins: one line
  };
  const Case cases[] = {
      {configWith("empty.conf", (dir / "none").string()), {"--png", tempPath("nofont.png")},
       "goldspiral-render: warning: no font is installed; the numbers cannot be drawn\n"},
      {configWith("dejavu.conf", "/usr/share/fonts/truetype/dejavu"), {"--png", tempPath("dejavu.png")},
       "goldspiral-render: warning: IPAPGothic is not installed; the numbers are written in DejaVu"},
      {configWith("dejavu2.conf", "/usr/share/fonts/truetype/dejavu"), {"--numbers", "off", "--png", tempPath("plain.png")}, ""},
  };
  for (const Case& c : cases) {
    if (c.config.find("dejavu") != std::string::npos && !fs::exists("/usr/share/fonts/truetype/dejavu")) continue;
    std::vector<std::string> args = {"FONTCONFIG_FILE=" + c.config, GOLDSPIRAL_RENDER};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandResult r = runCommand("/usr/bin/env", args);
    EXPECT_EQ(r.exitCode, 0) << c.config;
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << c.config;
    EXPECT_EQ(linesOf(r.err).size(), c.err.empty() ? 0u : 1u) << r.err;
  }
}

// Permission bits stop no write of root's: the faults are made real by an unprivileged user.
TEST(RenderCli, PermissionFaultsOfAnUnprivilegedUser) {
  GOLDSPIRAL_NEED(getuid() == 0 && fs::exists("/usr/bin/setpriv"), "root and setpriv, to switch to an unprivileged user");
  const fs::path dir = scratchDir("render_perm");
  fs::create_directories(dir / "locked");
  fs::permissions(dir, fs::perms(0777));
  fs::permissions(dir / "locked", fs::perms(0555));
  { std::ofstream(dir / "readonly.bmp") << "keep"; }
  fs::permissions(dir / "readonly.bmp", fs::perms(0444));

  for (const fs::path& target : {dir / "locked" / "x.bmp", dir / "readonly.bmp"}) {
    const CommandResult r = runCommand("/usr/bin/setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups",
                                                            GOLDSPIRAL_RENDER, "-o", target.string()});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.err, "goldspiral-render: ファイル " + target.string() + " を作成できません (Permission denied)\n");
  }
  EXPECT_EQ(fs::file_size(dir / "readonly.bmp"), 4u);
  EXPECT_TRUE(fs::is_empty(dir / "locked"));

  // A file we may write in a folder we may not, and a file with a second name, are written in
  // place: the rename that a new file would need is not ours to make, or would part the names.
  { std::ofstream(dir / "locked-writable.bmp") << "old"; }
  fs::rename(dir / "locked-writable.bmp", dir / "locked" / "writable.bmp");
  fs::permissions(dir / "locked" / "writable.bmp", fs::perms(0666));
  { std::ofstream(dir / "linked.bmp") << "old"; }
  fs::permissions(dir / "linked.bmp", fs::perms(0666));
  fs::create_hard_link(dir / "linked.bmp", dir / "second-name.bmp");
  for (const fs::path& target : {dir / "locked" / "writable.bmp", dir / "linked.bmp"}) {
    const CommandResult r = runCommand("/usr/bin/setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups",
                                                            GOLDSPIRAL_RENDER, "-o", target.string()});
    EXPECT_EQ(r.exitCode, 0) << target << ": " << r.err;
    EXPECT_EQ(fs::file_size(target), 2560054u) << target;
  }
  EXPECT_EQ(fs::file_size(dir / "second-name.bmp"), 2560054u);
  EXPECT_EQ(fs::hard_link_count(dir / "linked.bmp"), 2u);
}

}  // namespace
}  // namespace goldspiral::testing
