// How much a colour scheme costs: each scheme's drawing against the same drawing in one colour,
// the two drawn in turn in the same run (which first changing every time), so that a change in
// the machine's load falls on both. A drawing is what a press of "draw" costs: recorded, then
// painted by visibility, with sharp edges.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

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

// The default drawing, and the heavy ring: 10001 numbered circles of radius 70 at a ratio of 1.
FieldTexts defaultFields() { return FieldTexts{}; }
FieldTexts heavyRing() {
  FieldTexts texts;
  texts[Field::Count] = "10001";
  texts[Field::Ratio] = "100000";
  return texts;
}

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

// One drawing recorded and painted, in milliseconds.
double drawOnce(const DrawingParameters& p, Picture& picture, TextPainter& text) {
  const auto start = std::chrono::steady_clock::now();
  RecordingCanvas recorder;
  try {
    recordDrawing(p, recorder);
  } catch (const UserError&) {
  }
  paintVisible(recorder.ops(), picture, text, p.style.edges);
  benchmark::DoNotOptimize(picture.pixels.data());
  benchmark::ClobberMemory();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times.empty() ? 0.0 : times[times.size() / 2];
}

// Each iteration draws the drawing once in one colour and once in the scheme. Counters: the
// medians of each (own_ms the scheme's, floor_ms one colour's) and their ratio.
void BM_Scheme(benchmark::State& state, FieldTexts (*fields)(), Scheme scheme) {
  DrawingParameters one = readParameters(fields(), true);
  DrawingParameters styled = one;
  styled.style = styleOf(scheme);
  Picture picture(pictureSize, pictureSize);
  TextPainter text;
  drawOnce(one, picture, text);  // the face opened and its glyphs cached before the timing
  drawOnce(styled, picture, text);
  std::vector<double> oneMs, styledMs;
  for (auto _ : state) {
    if (oneMs.size() % 2 == 0) {
      oneMs.push_back(drawOnce(one, picture, text));
      styledMs.push_back(drawOnce(styled, picture, text));
    } else {
      styledMs.push_back(drawOnce(styled, picture, text));
      oneMs.push_back(drawOnce(one, picture, text));
    }
  }
  state.counters["own_ms"] = median(styledMs);
  state.counters["floor_ms"] = median(oneMs);
  if (median(oneMs) > 0) state.counters["ratio"] = median(styledMs) / median(oneMs);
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

// The default drawing takes about half a millisecond, the heavy ring about twenty.
GOLDSPIRAL_SCHEMES(defaultFields, 2000);
GOLDSPIRAL_SCHEMES(heavyRing, 60);

}  // namespace
}  // namespace goldspiral

BENCHMARK_MAIN();
