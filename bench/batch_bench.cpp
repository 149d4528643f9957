// Many pictures at once: 1000 default PNGs by one --batch process, by 1000 renderer processes
// run as many at a time as there are processors, and by the PNG encoder alone on as many
// threads (the floor: the same 1000 pictures encoded and written, nothing drawn); and a 10 x 10
// contact sheet of 400-pixel cells against its 100 pictures drawn alone by one batch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "canvas/recording_canvas.h"
#include "drawing/drawing_scale.h"
#include "drawing/parameters.h"
#include "drawing/recipe.h"
#include "drawing/recorded_drawing.h"
#include "encode/png.h"
#include "raster/picture.h"
#include "raster/text_painter.h"
#include "visibility/visible_painter.h"

namespace goldspiral {
namespace {

namespace fs = std::filesystem;
constexpr int pictures = 1000;

// p0.png … p999.png
std::string pictureName(int i) {
  std::string name = std::to_string(i);
  name.insert(0, 1, 'p');
  return name.append(".png");
}

int processors() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// An empty folder for one run's pictures, and the list of their names beside it.
fs::path freshFolder(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / ("goldspiral-bench-" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

void run(benchmark::State& state, const std::string& command) {
  if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
}

void BM_Batch1000Png(benchmark::State& state) {
  const fs::path folder = freshFolder("batch");
  const fs::path lines = folder.string() + ".txt";
  {
    std::ofstream out(lines);
    for (int i = 0; i < pictures; ++i) out << "--png " << (folder / pictureName(i)).string() << "\n";
  }
  for (auto _ : state)
    run(state, std::string(GOLDSPIRAL_RENDER) + " --batch " + lines.string() + " --jobs " + std::to_string(processors()));
  fs::remove_all(folder);
  fs::remove(lines);
}

void BM_Xargs1000Png(benchmark::State& state) {
  const fs::path folder = freshFolder("xargs");
  const fs::path names = folder.string() + ".txt";
  {
    std::ofstream out(names);
    for (int i = 0; i < pictures; ++i) out << (folder / pictureName(i)).string() << "\n";
  }
  for (auto _ : state)
    run(state, "xargs -P " + std::to_string(processors()) + " -n 1 " + GOLDSPIRAL_RENDER + " --png < " + names.string());
  fs::remove_all(folder);
  fs::remove(names);
}

// The default picture painted once; then 1000 PNGs of it encoded and written on the threads.
void BM_PngEncoder1000Floor(benchmark::State& state) {
  const fs::path folder = freshFolder("encoder");
  const Recipe recipe;
  RecordingCanvas recorder;
  recordDrawing(readParameters(recipe.fields, recipe.numbered), recorder, DrawingScale());
  Picture picture(pictureSize, pictureSize);
  TextPainter text;
  paintVisible(recorder.ops(), picture, text);
  for (auto _ : state) {
    std::atomic<int> next = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < processors(); ++t)
      threads.emplace_back([&] {
        for (int i; (i = next++) < pictures;) {
          const std::vector<std::uint8_t> png = encodePng(picture, &recipe);
          std::ofstream(folder / pictureName(i), std::ios::binary)
              .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
      });
    for (std::thread& thread : threads) thread.join();
  }
  fs::remove_all(folder);
}

// The sheet against its floor, run in turn so that a change in the machine's load falls on both:
// each iteration is one sheet (ten ratios across, ten counts down, 400-pixel cells, one PNG) and
// one batch of its 100 cells as PNGs of their own, the order changing each time. The medians of
// each and their ratio are counters.
void BM_ContactSheetAgainstItsCellsBatch(benchmark::State& state) {
  constexpr int steps = 10, cellSize = 400;
  const fs::path folder = freshFolder("sheet");
  const fs::path lines = folder.string() + ".txt";
  {
    std::ofstream out(lines);
    for (int row = 0; row < steps; ++row)
      for (int column = 0; column < steps; ++column)
        out << "--size " << cellSize << " --ratio " << 90000 + 1000 * column << " --count " << 20 + 20 * row << " --png "
            << (folder / pictureName(row * steps + column)).string() << "\n";
  }
  const std::string jobs = " --jobs " + std::to_string(processors());
  const std::string sheet = std::string(GOLDSPIRAL_RENDER) + " --grid ratio=90000..99000xcount=20..200 --steps " +
                            std::to_string(steps) + " --cell-size " + std::to_string(cellSize) + jobs + " --png " +
                            (folder / "sheet.png").string();
  const std::string batch = std::string(GOLDSPIRAL_RENDER) + " --batch " + lines.string() + jobs;
  std::vector<double> sheetMs, batchMs;
  const auto timed = [&](const std::string& command, std::vector<double>& times) {
    const auto start = std::chrono::steady_clock::now();
    const bool ran = std::system(command.c_str()) == 0;
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    return ran;
  };
  for (auto _ : state) {
    const bool batchFirst = batchMs.size() % 2 == 0;
    if (!(batchFirst ? timed(batch, batchMs) && timed(sheet, sheetMs) : timed(sheet, sheetMs) && timed(batch, batchMs))) {
      state.SkipWithError("the sheet or the batch failed");
      break;
    }
  }
  fs::remove_all(folder);
  fs::remove(lines);
  const auto median = [](std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times.empty() ? 0.0 : times[times.size() / 2];
  };
  state.counters["renderer_ms"] = median(sheetMs);
  state.counters["floor_ms"] = median(batchMs);
  if (median(batchMs) > 0) state.counters["ratio"] = median(sheetMs) / median(batchMs);
}

BENCHMARK(BM_Batch1000Png)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Xargs1000Png)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PngEncoder1000Floor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ContactSheetAgainstItsCellsBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
}  // namespace goldspiral

BENCHMARK_MAIN();
