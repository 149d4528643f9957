// Videos where FFmpeg cannot make them. This program is built twice: where no module sits beside
// it, and beside a stand-in module whose libavcodec has no encoders (GOLDSPIRAL_WITHOUT_ENCODERS);
// a copy of the renderer is run in the same two places. The renderer says why in one line and
// exits 1, the window in its error box, and neither writes anything. In both places the PDF and
// DXF modules are missing too: the window's export of those says so the same way.
#include "motion/video_format.h"
#include "ui/dialogs/animation_dialog.h"
#include "ui/dialogs/export_dialog.h"

#include "command_runner.h"
#include "scratch_dir.h"
#include "scripted_dialogs.h"
#include "window_fixture.h"

namespace goldspiral::testing {
namespace {

const char* const videos[] = {"a.webm", "a.mp4", "a.gif", "a.png"};

// Why the video cannot be made, for a program whose module would be `module`.
std::string reason(const fs::path& module, const std::string& video) {
  if (GOLDSPIRAL_WITHOUT_ENCODERS)
    return std::string("this system's libavcodec has no ") + encoderNameOf(*videoFormatOf(video)) + " encoder";
  return "FFmpeg's module cannot be loaded: " + module.string() + ": cannot open shared object file: No such file or directory";
}

TEST(RendererWithoutFfmpeg, SaysWhyInOneLineExitsOneAndWritesNothing) {
  const fs::path dir = scratchDir("renderer_without_ffmpeg");
  fs::create_directories(dir / "bin");
  const fs::path renderer = dir / "bin" / "goldspiral-render";
  fs::copy_file(GOLDSPIRAL_RENDER, renderer);
  const fs::path module = dir / GOLDSPIRAL_LIBDIR / "goldspiral" / "goldspiral-ffmpeg.so";
  if (GOLDSPIRAL_WITHOUT_ENCODERS) {
    fs::create_directories(module.parent_path());
    fs::copy_file(GOLDSPIRAL_STAND_IN, module);
  }
  fs::create_directories(dir / "videos");
  for (const char* video : videos) {
    SCOPED_TRACE(video);
    const fs::path path = dir / "videos" / video;
    const CommandResult r = runCommand(renderer.string(), {"--animate", "count", "--frames", "3", "--size", "64", "--video", path.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "goldspiral-render: 動画を書き出せません (" + reason(module, video) + ")\n");
    EXPECT_FALSE(fs::exists(path));
  }
  // An existing video of the name stays as it was.
  writeText(dir / "videos" / "a.gif", "old");
  const CommandResult r = runCommand(renderer.string(), {"--animate", "count", "--video", (dir / "videos" / "a.gif").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  EXPECT_EQ(readBytes(dir / "videos" / "a.gif").size(), 3u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "videos"), fs::directory_iterator()), 1);
}

struct WindowWithoutFfmpeg : WindowFixture {
  ScriptedAnimationDialog* dialog = nullptr;
  void SetUp() override {
    WindowFixture::SetUp();
    auto scripted = std::make_unique<ScriptedAnimationDialog>();
    dialog = scripted.get();
    form->setAnimationDialog(std::move(scripted));
  }
};

TEST_F(WindowWithoutFfmpeg, ShowsTheErrorBoxAndWritesNothing) {
  const fs::path dir = scratchDir("window_without_ffmpeg");
  const fs::path module =
      (fs::read_symlink("/proc/self/exe").parent_path() / ".." / GOLDSPIRAL_LIBDIR / "goldspiral" / "goldspiral-ffmpeg.so")
          .lexically_normal();
  writeText(dir / "a.png", "old");
  for (const char* video : videos) {
    SCOPED_TRACE(video);
    AnimationDialog::Choice choice;
    choice.kind = Animation::Kind::Growth;
    choice.frames = 3;
    choice.size = 64;
    choice.path = QString::fromStdString((dir / video).string());
    dialog->answer = choice;
    ErrorBoxWatcher watcher;
    form->Animation1->trigger();
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_EQ(watcher.seen[0].text.toStdString(), "動画を書き出せません (" + reason(module, video) + ")");
    EXPECT_EQ(watcher.seen[0].icon, QMessageBox::Critical);
  }
  EXPECT_EQ(readBytes(dir / "a.png").size(), 3u);  // an animated PNG of that name was asked for last
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<fs::path>{"a.png"});
  // 再生 draws its frames itself: it needs no encoder.
  AnimationDialog::Choice play;
  play.action = AnimationDialog::Action::Play;
  dialog->answer = play;
  form->Animation1->trigger();
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->Player1->framesShown() > 0; }, 5000));
  form->Player1->stop();
}

TEST_F(WindowFixture, ExportOfAPdfOrADxfWithoutItsModuleShowsTheErrorBoxAndWritesNothing) {
  auto scripted = std::make_unique<ScriptedExportDialog>();
  ScriptedExportDialog* dialog = scripted.get();
  form->setExportDialog(std::move(scripted));
  click(form->Button1);
  const fs::path dir = scratchDir("window_without_modules");
  const fs::path modules = (fs::read_symlink("/proc/self/exe").parent_path() / ".." / GOLDSPIRAL_LIBDIR / "goldspiral").lexically_normal();
  for (const auto& [name, type, kind, module] : {std::tuple{"a.pdf", ExportDialog::Type::Pdf, "PDF", "goldspiral-pdf.so"},
                                                 std::tuple{"a.dxf", ExportDialog::Type::Dxf, "DXF", "goldspiral-dxf.so"}}) {
    SCOPED_TRACE(name);
    dialog->answer = ExportDialog::Choice{QString::fromStdString((dir / name).string()), type, 800, 96};
    ErrorBoxWatcher watcher;
    form->Export1->trigger();
    ASSERT_EQ(watcher.seen.size(), 1u);
    const std::string expected = std::string(kind) + " を書き出せません（the " + kind + " module cannot be loaded: " +
                                 (modules / module).string() + ": cannot open shared object file: No such file or directory）";
    EXPECT_EQ(watcher.seen[0].text.toStdString().rfind(expected, 0), 0u) << watcher.seen[0].text.toStdString();
    EXPECT_EQ(watcher.seen[0].icon, QMessageBox::Critical);
  }
  EXPECT_TRUE(fs::is_empty(dir));
  // A picture's export needs no module.
  dialog->answer = ExportDialog::Choice{QString::fromStdString((dir / "a.png").string()), ExportDialog::Type::Png, 800, 96};
  form->Export1->trigger();
  EXPECT_TRUE(fs::exists(dir / "a.png"));
}

}  // namespace
}  // namespace goldspiral::testing
