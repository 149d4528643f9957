// The window: from nothing to a shown main window, and one "draw" handled end to end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fonts/font_config.h"
#include "ui/window/tform1.h"

extern char** environ;

namespace goldspiral {
namespace {

void BM_WindowShown(benchmark::State& state) {
  for (auto _ : state) {
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) state.SkipWithError("window not exposed");
  }
}

void BM_DrawClicked(benchmark::State& state) {
  TForm1 form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) state.SkipWithError("window not exposed");
  for (auto _ : state) {
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QApplication::processEvents();  // the repaint of the picture
  }
}

// The heavy ring: 10001 numbered circles of radius 70 at a ratio of 1, repaint included.
void BM_DrawHeavyClicked(benchmark::State& state) {
  TForm1 form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) state.SkipWithError("window not exposed");
  form.Edit7->setText("10001");
  form.Edit8->setText("100000");
  for (auto _ : state) {
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QApplication::processEvents();
  }
}

// The interface thread's longest gap between two turns of its event loop while it runs until
// done() holds (or 30 s pass): a 1 ms precise timer measures it. The loop is a real event loop:
// QTest::qWaitFor sleeps 10 ms between its turns, which would be measured as a stall of its own.
struct StallWatch {
  double longestMs = 0;
  bool timedOut = false;

  void runUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 last = 0, stall = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      stall = std::max(stall, now - last);
      last = now;
      if (done()) loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&] {
      timedOut = true;
      loop.quit();
    });
    clock.start();
    tick.start();
    limit.start(30000);
    loop.exec();
    longestMs = std::max(longestMs, stall / 1e6);
  }
};

// The live preview of the heaviest fields (radius 70000, ratio 100000, n = 10001): from the
// change typed to the new picture shown, the interface thread's longest stall, reported as
// StallMs; IdleStallMs is the same watch over an idle loop of 300 ms in the same run, the
// floor a loaded machine gives any program. A frame is 16 ms.
void BM_LiveRedrawHeaviestStall(benchmark::State& state) {
  TForm1 form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) state.SkipWithError("window not exposed");
  form.LivePreview1->setChecked(true);
  form.Edit3->setText("70000");
  form.Edit7->setText("10001");
  form.Edit8->setText("100000");
  // A step of the history holds the drawing before it: the first live drawing follows one.
  form.Button1Click();
  StallWatch live, idle;
  int x0 = 0;
  for (auto _ : state) {
    QElapsedTimer idleClock;
    idleClock.start();
    idle.runUntil([&] { return idleClock.elapsed() >= 300; });
    const int drawn = form.history().index();
    form.Edit1->setFocus();
    form.Edit1->setText(QString::number(++x0 % 2 == 0 ? 300 : 301));
    emit form.Edit1->textEdited(form.Edit1->text());
    // Each live drawing of new fields is a new step in the history.
    live.runUntil([&] { return !form.liveDrawingBusy() && form.history().index() != drawn; });
    if (live.timedOut) {
      state.SkipWithError("the live drawing did not finish in 30 s");
      break;
    }
  }
  state.counters["StallMs"] = live.longestMs;
  state.counters["IdleStallMs"] = idle.longestMs;
}

// The export's dialog, answered at once with one file, type, size and dpi.
class AnsweredExportDialog : public ExportDialog {
 public:
  explicit AnsweredExportDialog(Choice answer) : answer_(std::move(answer)) {}

 protected:
  std::optional<Choice> ask(QWidget*) override { return answer_; }

 private:
  Choice answer_;
};

const int exportSize = 8000;  // banded: painted and encoded a band at a time
const QString exportPath = QDir::tempPath() + "/goldspiral-bench-export.png";

// エクスポート… of the default drawing as an 8000-pixel PNG, from the command to the file in
// place, with the interface thread's longest gap between two turns of its event loop meanwhile
// (StallMs, as for the live preview). Its floor is the renderer writing the same file as a
// whole process (RendererLargePng).
void BM_ExportLargePng(benchmark::State& state) {
  TForm1 form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) state.SkipWithError("window not exposed");
  form.Button1Click();
  form.setExportDialog(std::make_unique<AnsweredExportDialog>(
      ExportDialog::Choice{exportPath, ExportDialog::Type::Png, exportSize, 300}));
  double longest = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    qint64 last = 0, stall = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      stall = std::max(stall, now - last);
      last = now;
    });
    clock.start();
    tick.start();
    form.Export1->trigger();
    tick.stop();
    longest = std::max(longest, stall / 1e6);
  }
  state.counters["StallMs"] = longest;
}

void BM_RendererLargePng(benchmark::State& state) {
  const std::string size = std::to_string(exportSize), path = exportPath.toStdString();
  std::vector<const char*> argv = {GOLDSPIRAL_RENDER, "--size", size.c_str(), "--dpi", "300", "--png", path.c_str(),
                                   nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv.data()), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the renderer failed");
      break;
    }
  }
}

BENCHMARK(BM_WindowShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawClicked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawHeavyClicked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveRedrawHeaviestStall)->Unit(benchmark::kMillisecond)->Iterations(6);
// Timed by the clock: the work is on the worker and in the renderer's process.
BENCHMARK(BM_ExportLargePng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RendererLargePng)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace goldspiral

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  goldspiral::installFontRules();
  // The window's remembered settings stay out of the user's.
  const QByteArray config = QDir::tempPath().toUtf8() + "/goldspiral-bench-config";
  qputenv("XDG_CONFIG_HOME", config);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
