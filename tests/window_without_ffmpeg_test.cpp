// Videos where FFmpeg's module is missing: this program is built where no module sits beside it,
// as a copy of the renderer is run. The renderer says so in one line and exits 1, the window in
// its error box, and neither writes anything.
#include "ui/animation_dialog.h"

#include "command_runner.h"
#include "scratch_dir.h"
#include "window_fixture.h"

namespace goldspiral::testing {
namespace {

class ScriptedAnimationDialog : public AnimationDialog {
 public:
  std::optional<Choice> answer;

 protected:
  std::optional<Choice> ask(QWidget*, const Choice&) override { return answer; }
};

const char* const videos[] = {"a.webm", "a.mp4", "a.gif", "a.png"};

TEST(RendererWithoutFfmpeg, SaysSoInOneLineExitsOneAndWritesNothing) {
  const fs::path dir = scratchDir("renderer_without_ffmpeg");
  fs::create_directories(dir / "bin");
  const fs::path renderer = dir / "bin" / "goldspiral-render";
  fs::copy_file(GOLDSPIRAL_RENDER, renderer);
  const fs::path module = dir / "lib" / "goldspiral" / "goldspiral-ffmpeg.so";
  writeText(dir / "kept.gif", "old");
  for (const char* video : videos) {
    SCOPED_TRACE(video);
    const fs::path path = dir / video;
    const CommandResult r = runCommand(renderer.string(), {"--animate", "count", "--frames", "3", "--size", "64", "--video", path.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "goldspiral-render: 動画を書き出せません (FFmpeg's module cannot be loaded: " + module.string() +
                         ": cannot open shared object file: No such file or directory)\n");
    EXPECT_FALSE(fs::exists(path));
  }
  // An existing video of the name stays as it was.
  const CommandResult r = runCommand(renderer.string(), {"--animate", "count", "--video", (dir / "kept.gif").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(readBytes(dir / "kept.gif").size(), 3u);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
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
    EXPECT_TRUE(watcher.seen[0].text.startsWith(QString::fromUtf8("動画を書き出せません (FFmpeg's module cannot be loaded: ")))
        << watcher.seen[0].text.toStdString();
    EXPECT_TRUE(watcher.seen[0].text.endsWith(QStringLiteral("goldspiral-ffmpeg.so: cannot open shared object file: No such file or directory)")))
        << watcher.seen[0].text.toStdString();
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

}  // namespace
}  // namespace goldspiral::testing
