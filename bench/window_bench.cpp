// The window: from nothing to a shown main window, and one "draw" handled end to end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include "fonts/font_config.h"
#include "ui/tform1.h"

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

BENCHMARK(BM_WindowShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawClicked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawHeavyClicked)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace goldspiral

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  goldspiral::installFontRules();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
