// How much a colour scheme costs: each scheme's drawing against the same drawing in one colour,
// the two drawn in turn in the same run (which first changing every time), so that a change in
// the machine's load falls on both. A drawing is what a press of "draw" costs: recorded, then
// painted by visibility, with sharp edges.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "bench_drawings.h"
#include "canvas/recording_canvas.h"
#include "drawing/parameters.h"
#include "drawing/picture_geometry.h"
#include "drawing/recorded_drawing.h"
#include "drawing/style_text.h"
#include "errors/user_error.h"
#include "raster/picture.h"
#include "raster/text_painter.h"
#include "visibility/visible_painter.h"

namespace goldspiral {
namespace {

// A scheme: the circles' colours as the renderer's --circle-colors takes them, the arms and the
// numbers' colour.
struct Scheme {
  const char* circles;
  std::int32_t arms = 0;
  NumberColours numbers = NumberColours::Field;
};

Style styleOf(const Scheme& scheme) {
  Style style;
  setCircleColours(style, scheme.circles);
  style.arms = scheme.arms;
  style.numbers = scheme.numbers;
  return style;
}

// How long one drawing took: on the clock, and in processor time (both threads of a drawing that
// takes two), in milliseconds.
struct Took {
  double wallMs, cpuMs;
};

double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One drawing recorded and painted.
Took drawOnce(const DrawingParameters& p, Picture& picture, TextPainter& text) {
  const double cpuStart = processCpuMs();
  const auto start = std::chrono::steady_clock::now();
  RecordingCanvas recorder;
  try {
    recordDrawing(p, recorder);
  } catch (const UserError&) {
  }
  paintVisible(recorder.ops(), picture, text, p.style.edges);
  benchmark::DoNotOptimize(picture.pixels.data());
  benchmark::ClobberMemory();
  return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
          processCpuMs() - cpuStart};
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times.empty() ? 0.0 : times[times.size() / 2];
}

// Each iteration draws the drawing once in one colour and once in the scheme. Counters: the
// medians of each on the clock (own_ms the scheme's, floor_ms one colour's) and their ratio, and
// the ratio of their medians in processor time (cpu_ratio), which a loaded machine disturbs less.
void BM_Scheme(benchmark::State& state, FieldTexts (*fields)(), Scheme scheme) {
  DrawingParameters one = readParameters(fields(), true);
  DrawingParameters styled = one;
  styled.style = styleOf(scheme);
  Picture picture(pictureSize, pictureSize);
  TextPainter text;
  drawOnce(one, picture, text);  // the face opened and its glyphs cached before the timing
  drawOnce(styled, picture, text);
  std::vector<double> oneMs, styledMs, oneCpu, styledCpu;
  const auto timed = [&](const DrawingParameters& p, std::vector<double>& wall, std::vector<double>& cpu) {
    const Took took = drawOnce(p, picture, text);
    wall.push_back(took.wallMs);
    cpu.push_back(took.cpuMs);
  };
  for (auto _ : state) {
    if (oneMs.size() % 2 == 0) {
      timed(one, oneMs, oneCpu);
      timed(styled, styledMs, styledCpu);
    } else {
      timed(styled, styledMs, styledCpu);
      timed(one, oneMs, oneCpu);
    }
  }
  state.counters["own_ms"] = median(styledMs);
  state.counters["floor_ms"] = median(oneMs);
  if (median(oneMs) > 0) state.counters["ratio"] = median(styledMs) / median(oneMs);
  if (median(oneCpu) > 0) state.counters["cpu_ratio"] = median(styledCpu) / median(oneCpu);
}

const Scheme gradient{"gradient:#0000ff"};
const Scheme gradientArms{"gradient:#0000ff", 21};
const Scheme gradientContrast{"gradient:#ffff00", 0, NumberColours::Contrast};
const Scheme viridis{"map:viridis"}, magma{"map:magma"}, inferno{"map:inferno"}, plasma{"map:plasma"},
    cividis{"map:cividis"};
const Scheme mapArmsContrast{"map:viridis", 21, NumberColours::Contrast};
const Scheme list{"list:#ffffff,#000000,#ffff00,#000080,#808080"};
const Scheme listContrast{"list:#ffffff,#000000,#ffff00,#000080,#808080", 0, NumberColours::Contrast};
const Scheme listArms{"list:#ffffff,#000000,#ffff00,#000080,#808080", 8};
const Scheme oneContrast{"one", 0, NumberColours::Contrast};

#define GOLDSPIRAL_SCHEMES(drawing, iterations)                                                                      \
  BENCHMARK_CAPTURE(BM_Scheme, drawing##_gradient, drawing, gradient)->Iterations(iterations);                        \
  BENCHMARK_CAPTURE(BM_Scheme, drawing##_gradient_arms21, drawing, gradientArms)->Iterations(iterations);             \
  BENCHMARK_CAPTURE(BM_Scheme, drawing##_gradient_contrast, drawing, gradientContrast)->Iterations(iterations);       \
  BENCHMARK_CAPTURE(BM_Scheme, drawing##_viridis, drawing, viridis)->Iterations(iterations);                          \
  BENCHMARK_CAPTURE(BM_Scheme, drawing##_magma, drawing, magma)->Iterations(iterations);                              \
  BENCHMARK_CAPTURE(BM_Scheme, drawing##_inferno, drawing, inferno)->Iterations(iterations);                          \
  BENCHMARK_CAPTURE(BM_Scheme, drawing##_plasma, drawing, plasma)->Iterations(iterations);                            \
  BENCHMARK_CAPTURE(BM_Scheme, drawing##_cividis, drawing, cividis)->Iterations(iterations);                          \
  BENCHMARK_CAPTURE(BM_Scheme, drawing##_viridis_arms21_contrast, drawing, mapArmsContrast)->Iterations(iterations);  \
  BENCHMARK_CAPTURE(BM_Scheme, drawing##_list5, drawing, list)->Iterations(iterations);                               \
  BENCHMARK_CAPTURE(BM_Scheme, drawing##_list5_contrast, drawing, listContrast)->Iterations(iterations);              \
  BENCHMARK_CAPTURE(BM_Scheme, drawing##_list5_arms8, drawing, listArms)->Iterations(iterations);                     \
  BENCHMARK_CAPTURE(BM_Scheme, drawing##_one_contrast, drawing, oneContrast)->Iterations(iterations)

// The default drawing takes about half a millisecond, the heavy ring about twenty: a few seconds
// of pairs each.
GOLDSPIRAL_SCHEMES(defaultFields, 3000);
GOLDSPIRAL_SCHEMES(heavyRing, 120);

}  // namespace
}  // namespace goldspiral

BENCHMARK_MAIN();
