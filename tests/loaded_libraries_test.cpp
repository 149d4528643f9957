// What a run of the renderer loads: a run that writes no PDF, DXF or video loads only what the
// program itself needs (never cairo, dxflib, FFmpeg or theirs), and each module is loaded from
// beside the program for the file that needs it, or the run says why it cannot be.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "command_runner.h"
#include "scratch_dir.h"

namespace goldspiral::testing {
namespace {

struct LoadedRun {
  int exitCode = -1;
  std::set<std::string> loaded;  // every shared object mapped, by the name it was loaded by
};

// The renderer run under the dynamic linker's report of each object it maps, the program's own
// libraries and those loaded while it runs alike.
LoadedRun loadedBy(const std::vector<std::string>& args) {
  std::vector<std::string> command = {"LD_DEBUG=files", GOLDSPIRAL_RENDER};
  command.insert(command.end(), args.begin(), args.end());
  const CommandResult r = runCommand("/usr/bin/env", command);
  static const std::regex mapped(R"(file=(\S+) \[\d+\];  generating link map)");
  LoadedRun run{r.exitCode, {}};
  for (const std::string& line : linesOf(r.err))
    if (std::smatch m; std::regex_search(line, m, mapped)) run.loaded.insert(fs::path(m[1].str()).filename().string());
  return run;
}

bool anyStartsWith(const std::set<std::string>& names, const std::string& prefix) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
}

// The libraries only a module's file needs: the modules themselves, cairo and what it brings,
// dxflib, and FFmpeg's.
const char* const moduleLibraries[] = {"goldspiral-", "libcairo", "libpixman", "libX", "libxcb", "libdxflib", "libav", "libsw"};

TEST(LoadedLibraries, PicturesLoadOnlyWhatTheProgramItselfNeeds) {
  const fs::path dir = scratchDir("loaded_libraries");
  const LoadedRun help = loadedBy({"--help"});
  ASSERT_EQ(help.exitCode, 0);
  ASSERT_TRUE(help.loaded.count("libfreetype.so.6")) << "the dynamic linker's report was not read";
  for (const char* prefix : moduleLibraries) EXPECT_FALSE(anyStartsWith(help.loaded, prefix)) << prefix;
  const std::vector<std::vector<std::string>> pictures = {
      {"-o", (dir / "a.bmp").string()},
      {"--png", (dir / "a.png").string()},
      {"--svg", (dir / "a.svg").string()},
      {"--size", "3000", "-o", (dir / "b.bmp").string(), "--png", (dir / "b.png").string(), "--svg", (dir / "b.svg").string()},
  };
  for (const auto& args : pictures) {
    SCOPED_TRACE(args.back());
    const LoadedRun run = loadedBy(args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.loaded, help.loaded);
    EXPECT_TRUE(fs::exists(args.back()));
  }
}

TEST(LoadedLibraries, PdfAndDxfLoadTheirModuleAndItsLibraryOnly) {
  const fs::path dir = scratchDir("loaded_libraries_documents");
  const fs::path modules = (fs::path(GOLDSPIRAL_RENDER).parent_path() / ".." / GOLDSPIRAL_LIBDIR / "goldspiral").lexically_normal();
  struct Case {
    std::string option, file, module, library, notLibrary;
  };
  for (const Case& c : {Case{"--pdf", "a.pdf", "goldspiral-pdf.so", "libcairo.so.2", "libdxflib"},
                        Case{"--dxf", "a.dxf", "goldspiral-dxf.so", "libdxflib.so.3", "libcairo"}}) {
    SCOPED_TRACE(c.option);
    const LoadedRun run = loadedBy({c.option, (dir / c.file).string()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(fs::exists(dir / c.file));
    EXPECT_TRUE(run.loaded.count(c.module));
    EXPECT_TRUE(run.loaded.count(c.library));
    EXPECT_FALSE(anyStartsWith(run.loaded, c.notLibrary));
    EXPECT_FALSE(anyStartsWith(run.loaded, "libav"));
  }
  // The module loaded is the one beside the program.
  std::vector<std::string> command = {"LD_DEBUG=files", GOLDSPIRAL_RENDER, "--pdf", (dir / "b.pdf").string()};
  const CommandResult r = runCommand("/usr/bin/env", command);
  EXPECT_NE(r.err.find("file=" + (modules / "goldspiral-pdf.so").string() + " [0];  generating link map"), std::string::npos);
}

// A copy of the renderer with no modules beside it: PDF and DXF say why in one line, exit 1 and
// write nothing, while every picture is written as before. Modules where the environment points
// are not taken instead.
TEST(LoadedLibraries, WithoutItsModuleADocumentSaysWhy) {
  const fs::path dir = scratchDir("renderer_without_modules");
  fs::create_directories(dir / "bin");
  fs::create_directories(dir / "out");
  const fs::path renderer = dir / "bin" / "goldspiral-render";
  fs::copy_file(GOLDSPIRAL_RENDER, renderer);
  const fs::path modules = (fs::path(GOLDSPIRAL_RENDER).parent_path() / ".." / GOLDSPIRAL_LIBDIR / "goldspiral").lexically_normal();
  const fs::path missing = dir / GOLDSPIRAL_LIBDIR / "goldspiral";
  for (const auto& [option, file, kind, module] : {std::tuple{"--pdf", "a.pdf", "PDF", "goldspiral-pdf.so"},
                                                   std::tuple{"--dxf", "a.dxf", "DXF", "goldspiral-dxf.so"}}) {
    SCOPED_TRACE(option);
    const fs::path path = dir / "out" / file;
    const CommandResult r = runCommand("/usr/bin/env", {"LD_LIBRARY_PATH=" + modules.string(), renderer.string(), option, path.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, std::string("goldspiral-render: ") + kind + " を書き出せません（the " + kind + " module cannot be loaded: " +
                         (missing / module).string() + ": cannot open shared object file: No such file or directory）.\n");
    EXPECT_FALSE(fs::exists(path));
  }
  const CommandResult picture = runCommand(renderer.string(), {"--png", (dir / "out" / "a.png").string()});
  EXPECT_EQ(picture.exitCode, 0) << picture.err;
  EXPECT_TRUE(fs::exists(dir / "out" / "a.png"));
}

}  // namespace
}  // namespace goldspiral::testing
