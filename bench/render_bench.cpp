// How long one drawing takes on the raster canvas, beside the cost of merely clearing the picture.
#include <benchmark/benchmark.h>

#include <cstring>

#include "canvas/raster_canvas.h"
#include "drawing/parameters.h"
#include "drawing/spiral.h"
#include "save/bmp.h"

namespace goldspiral {
namespace {

FieldTexts fieldsWith(std::initializer_list<std::pair<int, const char*>> changes) {
  FieldTexts texts = defaultFieldTexts;
  for (const auto& [index, text] : changes) texts[index] = text;
  return texts;
}

void drawRepeatedly(benchmark::State& state, const FieldTexts& texts, int itemIndex) {
  Picture picture(pictureSize, pictureSize);
  TextPainter text;
  RasterCanvas canvas(picture, text);
  const DrawingParameters p = readParameters(texts, itemIndex);
  for (auto _ : state) {
    drawSpiral(p, canvas, [](const std::string&) {});
    benchmark::DoNotOptimize(picture.pixels.data());
    benchmark::ClobberMemory();
  }
}

void BM_DefaultNumbered(benchmark::State& state) { drawRepeatedly(state, defaultFieldTexts, 0); }
void BM_DefaultUnnumbered(benchmark::State& state) { drawRepeatedly(state, defaultFieldTexts, 1); }
void BM_HeavyNumbered(benchmark::State& state) {
  drawRepeatedly(state, fieldsWith({{6, "10001"}, {7, "100000"}}), 0);
}
void BM_HeavyUnnumbered(benchmark::State& state) {
  drawRepeatedly(state, fieldsWith({{6, "10001"}, {7, "100000"}}), 1);
}

// Floor: clearing the 800 x 800 x 4 picture once.
void BM_MemsetFloor(benchmark::State& state) {
  Picture picture(pictureSize, pictureSize);
  for (auto _ : state) {
    std::memset(picture.pixels.data(), 0, picture.pixels.size() * 4);
    benchmark::ClobberMemory();
  }
}

void BM_EncodeBmp(benchmark::State& state) {
  const Picture picture(pictureSize, pictureSize);
  for (auto _ : state) benchmark::DoNotOptimize(encodeBmp(picture));
}

BENCHMARK(BM_MemsetFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultNumbered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultUnnumbered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeavyNumbered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeavyUnnumbered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeBmp)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace goldspiral

BENCHMARK_MAIN();
