// How long drawings, encoding and saving take, beside floors that do only the unavoidable
// stores: clearing the picture, and the heavy drawing's ellipse spans written as plain fills.
#include <benchmark/benchmark.h>
#include <png.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "geometry/ellipse_rows.h"
#include "raster/band_memory.h"
#include "raster/fill_box.h"
#include "raster/raster_canvas.h"
#include "canvas/recording_canvas.h"
#include "visibility/visible_painter.h"
#include "drawing/drawing_scale.h"
#include "drawing/parameters.h"
#include "drawing/spiral.h"
#include "drawing/picture_geometry.h"
#include "errors/user_error.h"
#include "drawing/style_text.h"
#include "encode/bmp.h"
#include "files/safe_writer.h"

extern char** environ;

namespace goldspiral {
namespace {

FieldTexts fieldsWith(std::initializer_list<std::pair<Field, const char*>> changes) {
  FieldTexts texts;
  for (const auto& [field, text] : changes) texts[field] = text;
  return texts;
}

const FieldTexts heavy = fieldsWith({{Field::Count, "10001"}, {Field::Ratio, "100000"}});
// Radius 2147483647 as typed: the boxes wrap around 32 bits and land far off.
const FieldTexts maxRadius = fieldsWith({{Field::Radius, "2147483647"}, {Field::Count, "10001"}, {Field::Ratio, "100000"}});
// Every one of 10001 circles covers the whole picture.
const FieldTexts wholePicture = fieldsWith({{Field::X0, "0"}, {Field::Radius, "1000000"}, {Field::Count, "10001"}, {Field::Ratio, "100000"}});
const FieldTexts farOffGiant = fieldsWith({{Field::X0, "2147483647"}, {Field::Radius, "2147483647"}});
// Overdraw: 10001 numbered circles of a few hundred to tens of thousands of pixels, at a ratio of
// 1 and just below it, each covering much of what came before.
FieldTexts overdraw(const char* radius, const char* ratio) {
  return fieldsWith({{Field::Radius, radius}, {Field::Count, "10001"}, {Field::Ratio, ratio}});
}

// The drawing as the program makes it: recorded, then painted by visibility.
void drawRepeatedly(benchmark::State& state, const FieldTexts& texts, bool numbered, const Style& style = {}) {
  Picture picture(pictureSize, pictureSize);
  TextPainter text;
  DrawingParameters p = readParameters(texts, numbered);
  p.style = style;
  for (auto _ : state) {
    RecordingCanvas recorder;
    recorder.reserve(operationsOf(p));
    try {
      drawSpiral(p, recorder, [](const std::string&) {});
    } catch (const UserError&) {
    }
    paintVisible(recorder.ops(), picture, text, style.edges);
    benchmark::DoNotOptimize(picture.pixels.data());
    benchmark::ClobberMemory();
  }
}

// Every operation painted in order on the raster, as the reference painter does.
void drawInOrder(benchmark::State& state, const FieldTexts& texts, bool numbered) {
  Picture picture(pictureSize, pictureSize);
  TextPainter text;
  RasterCanvas canvas(picture, text);
  const DrawingParameters p = readParameters(texts, numbered);
  for (auto _ : state) {
    try {
      drawSpiral(p, canvas, [](const std::string&) {});
    } catch (const UserError&) {
    }
    benchmark::DoNotOptimize(picture.pixels.data());
    benchmark::ClobberMemory();
  }
}

void BM_DefaultNumbered(benchmark::State& state) { drawRepeatedly(state, FieldTexts{}, true); }
void BM_DefaultUnnumbered(benchmark::State& state) { drawRepeatedly(state, FieldTexts{}, false); }
void BM_HeavyNumbered(benchmark::State& state) { drawRepeatedly(state, heavy, true); }
void BM_HeavyNumberedInOrder(benchmark::State& state) { drawInOrder(state, heavy, true); }
// The heavy ring in a colour scheme, against the same ring in one colour (its floor).
Style styleOf(const char* circles, std::int32_t arms, NumberColours numbers) {
  Style style;
  setCircleColours(style, circles);
  style.arms = arms;
  style.numbers = numbers;
  return style;
}
void BM_HeavyGradient(benchmark::State& state) {
  drawRepeatedly(state, heavy, true, styleOf("gradient:#0000ff", 0, NumberColours::Field));
}
void BM_HeavyMapArmsContrast(benchmark::State& state) {
  drawRepeatedly(state, heavy, true, styleOf("map:viridis", 21, NumberColours::Contrast));
}
void BM_HeavyListContrast(benchmark::State& state) {
  drawRepeatedly(state, heavy, true, styleOf("list:#ffffff,#000000,#ffff00,#000080,#808080", 0, NumberColours::Contrast));
}
void BM_DefaultNumberedInOrder(benchmark::State& state) { drawInOrder(state, FieldTexts{}, true); }
void BM_Overdraw(benchmark::State& state, const char* radius, const char* ratio) {
  drawRepeatedly(state, overdraw(radius, ratio), true);
}
void BM_HeavyUnnumbered(benchmark::State& state) { drawRepeatedly(state, heavy, false); }
// Smooth edges beside the sharp drawings above.
Style smoothStyle() {
  Style style;
  style.edges = Edges::Smooth;
  return style;
}

void BM_DefaultNumberedSmooth(benchmark::State& state) { drawRepeatedly(state, FieldTexts{}, true, smoothStyle()); }
void BM_DefaultUnnumberedSmooth(benchmark::State& state) { drawRepeatedly(state, FieldTexts{}, false, smoothStyle()); }
void BM_HeavyNumberedSmooth(benchmark::State& state) { drawRepeatedly(state, heavy, true, smoothStyle()); }
void BM_HeavyUnnumberedSmooth(benchmark::State& state) { drawRepeatedly(state, heavy, false, smoothStyle()); }
void BM_MaxRadius(benchmark::State& state) { drawRepeatedly(state, maxRadius, true); }
void BM_WholePictureCircles(benchmark::State& state) { drawRepeatedly(state, wholePicture, true); }
void BM_FarOffGiant(benchmark::State& state) { drawRepeatedly(state, farOffGiant, true); }

// Floor: clearing the 800 x 800 x 4 picture once.
void BM_MemsetFloor(benchmark::State& state) {
  Picture picture(pictureSize, pictureSize);
  for (auto _ : state) {
    std::memset(picture.pixels.data(), 0, picture.pixels.size() * 4);
    benchmark::ClobberMemory();
  }
}

// Floors of the drawings: the background and every ellipse span of a drawing, worked out
// beforehand, written as plain stores.
struct Span {
  int y, from, to;
};

// The spans of the drawing at size pixels; of a drawing that stops with an error, those painted
// before it stopped.
std::vector<Span> spansOf(const FieldTexts& texts, int size = pictureSize) {
  struct Collect : Canvas {
    int size = 0;
    std::vector<Span> spans;
    void textOut(std::int32_t, std::int32_t, std::string_view) override {}
    void rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
      const LoopRange loop = clipToPicture(coveredBox(x1, y1, x2, y2), size, size);
      for (int y = loop.top; y <= loop.bottom; ++y) spans.push_back({y, loop.left, loop.right});
    }
    void ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
      const CoveredBox box = coveredBox(x1, y1, x2, y2);
      forEachEllipseRow(box, clipToPicture(box, size, size), nullptr, [&](int y, int from, int to) { spans.push_back({y, from, to}); });
    }
  } collect;
  collect.size = size;
  try {
    drawSpiral(readParameters(texts, false), collect, [](const std::string&) {}, DrawingScale(size));
  } catch (const UserError&) {
  }
  return collect.spans;
}

void spansFloor(benchmark::State& state, const FieldTexts& texts, bool wide = false) {
  const std::vector<Span> spans = spansOf(texts, pictureSize);
  Picture picture(pictureSize, pictureSize);
  const auto paint = [&](auto&& fill) {
    for (auto _ : state) {
      for (const Span& s : spans) fill(picture.row(s.y) + s.from, picture.row(s.y) + s.to + 1);
      benchmark::ClobberMemory();
    }
  };
  if (wide) {
    paint([](std::uint32_t* from, std::uint32_t* end) { fillPixels(from, static_cast<std::size_t>(end - from), 0xFFFF0000u); });
  } else {
    paint([](std::uint32_t* from, std::uint32_t* end) { std::fill(from, end, 0xFFFF0000u); });
  }
  state.counters["spans"] = static_cast<double>(spans.size());
}

void BM_DefaultSpansFloor(benchmark::State& state) { spansFloor(state, FieldTexts{}); }
// The same spans stored by the program's own fill (sixteen pixels a store where the processor has
// AVX-512): the floor with the stores the painter uses.
void BM_DefaultSpansWideFloor(benchmark::State& state) { spansFloor(state, FieldTexts{}, true); }
void BM_HeavySpansFloor(benchmark::State& state) { spansFloor(state, heavy); }
void BM_MaxRadiusSpansFloor(benchmark::State& state) { spansFloor(state, maxRadius); }
void BM_WholePictureSpansFloor(benchmark::State& state) { spansFloor(state, wholePicture); }
void BM_FarOffGiantSpansFloor(benchmark::State& state) { spansFloor(state, farOffGiant); }

// Floor of encoding: copying the picture's bytes once.
void BM_CopyFloor(benchmark::State& state) {
  const Picture picture(pictureSize, pictureSize);
  std::vector<std::uint8_t> out(bmpHeaderSize + picture.pixels.size() * 4);
  for (auto _ : state) {
    std::memcpy(out.data() + bmpHeaderSize, picture.pixels.data(), picture.pixels.size() * 4);
    benchmark::ClobberMemory();
  }
}

// Floor of saving: writing the same number of bytes to a file and flushing it to disk.
void BM_WriteFloor(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes(bmpHeaderSize + pictureSize * pictureSize * 4);
  const std::string path = (std::filesystem::temp_directory_path() / "goldspiral-bench-floor.bin").string();
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fflush(f);
    fsync(fileno(f));
    std::fclose(f);
  }
  std::filesystem::remove(path);
}

// The floor with the folder flushed after each write, as a save flushes it after the rename.
void BM_WriteFloorFlushedFolder(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes(bmpHeaderSize + pictureSize * pictureSize * 4);
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const std::string path = (folder / "goldspiral-bench-floor-folder.bin").string();
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fflush(f);
    fsync(fileno(f));
    std::fclose(f);
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    fsync(dir);
    close(dir);
  }
  std::filesystem::remove(path);
}

void BM_EncodeBmp(benchmark::State& state) {
  const Picture picture(pictureSize, pictureSize);
  for (auto _ : state) benchmark::DoNotOptimize(encodeBmp(picture));
}

void BM_SaveBmp(benchmark::State& state) {
  const Picture picture(pictureSize, pictureSize);
  const std::string path = (std::filesystem::temp_directory_path() / "goldspiral-bench.bmp").string();
  for (auto _ : state) writeFileSafely(path, encodeBmp(picture));
  std::filesystem::remove(path);
}

// A save over a file that has an ACL and an extended attribute, which the new file is given.
void BM_SaveBmpKeepingAclAndAttributes(benchmark::State& state) {
  const Picture picture(pictureSize, pictureSize);
  const std::string path = (std::filesystem::temp_directory_path() / "goldspiral-bench-acl.bmp").string();
  writeFileSafely(path, encodeBmp(picture));
  if (std::system(("setfacl -m u:65534:rw '" + path + "' && setfattr -n user.origin -v bench '" + path + "'").c_str()) != 0) {
    state.SkipWithError("this file system takes no ACL or user attributes (or setfacl/setfattr are missing)");
    return;
  }
  for (auto _ : state) writeFileSafely(path, encodeBmp(picture));
  std::filesystem::remove(path);
}

// Runs the process once, waiting for it; its resource use, or nothing where it could not start.
std::optional<struct rusage> spawnOnce(std::vector<char*>& argv, const posix_spawn_file_actions_t& quiet) {
  pid_t pid;
  if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) return std::nullopt;
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  return usage;
}

void spawnRepeatedly(benchmark::State& state, std::vector<std::string> args) {
  posix_spawn_file_actions_t quiet;  // the child's output would mix with the report
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    if (!spawnOnce(argv, quiet)) {
      state.SkipWithError("cannot start the process");
      break;
    }
  }
  // The largest resident set, from one more run, untimed, under /usr/bin/time: a child spawned
  // from this process reports this process's own peak as its own where that is larger (Linux
  // counts the memory the child had before its exec, which was ours), so only a grandchild
  // started from a small process reports its own.
  const std::string peakFile = (std::filesystem::temp_directory_path() / "goldspiral-bench-peak").string();
  std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o", peakFile};
  timed.insert(timed.end(), args.begin(), args.end());
  std::vector<char*> timedArgv;
  for (std::string& a : timed) timedArgv.push_back(a.data());
  timedArgv.push_back(nullptr);
  double peakKilobytes = 0;
  if (spawnOnce(timedArgv, quiet)) std::ifstream(peakFile) >> peakKilobytes;
  std::filesystem::remove(peakFile);
  if (peakKilobytes > 0) state.counters["peak_MB"] = peakKilobytes / 1024;
  posix_spawn_file_actions_destroy(&quiet);
}

// The renderer as a whole process: start, draw the default picture, write the BMP, exit.
void BM_RendererProcess(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "goldspiral-bench-render.bmp").string();
  spawnRepeatedly(state, {GOLDSPIRAL_RENDER, "-o", path});
  std::filesystem::remove(path);
}
// The renderer's default run against its floor, the same BMP from a program that links only
// what a BMP needs (bench/bmp_floor.cpp), the two run in turn (which first changing every time)
// so that a change in the machine's load falls on both: each iteration is one run of each. The
// medians of each and their ratio are counters. To a file on disk (its flush most of the time)
// and to /dev/null (everything but the file).
void BM_RendererProcessAgainstBmpFloor(benchmark::State& state, bool toDisk) {
  const std::string path =
      toDisk ? (std::filesystem::temp_directory_path() / "goldspiral-bench-render.bmp").string() : "/dev/null";
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> renderer = {GOLDSPIRAL_RENDER, "-o", path}, floor = {GOLDSPIRAL_BMP_FLOOR, path};
  const auto argvOf = [](std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
  };
  std::vector<char*> rendererArgv = argvOf(renderer), floorArgv = argvOf(floor);
  std::vector<double> rendererMs, floorMs;
  const auto timed = [&](std::vector<char*>& argv, std::vector<double>& times) {
    const auto start = std::chrono::steady_clock::now();
    const bool ran = spawnOnce(argv, quiet).has_value();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    return ran;
  };
  for (auto _ : state) {
    const bool floorFirst = floorMs.size() % 2 == 0;
    if (!(floorFirst ? timed(floorArgv, floorMs) && timed(rendererArgv, rendererMs)
                     : timed(rendererArgv, rendererMs) && timed(floorArgv, floorMs))) {
      state.SkipWithError("cannot start the process");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&quiet);
  if (toDisk) std::filesystem::remove(path);
  const auto median = [](std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times.empty() ? 0.0 : times[times.size() / 2];
  };
  state.counters["renderer_ms"] = median(rendererMs);
  state.counters["floor_ms"] = median(floorMs);
  if (median(floorMs) > 0) state.counters["ratio"] = median(rendererMs) / median(floorMs);
}
// The renderer drawing other fields: the heavy ring, and the overdraw classes.
void BM_RendererProcessWith(benchmark::State& state, std::vector<std::string> fields) {
  const std::string path = (std::filesystem::temp_directory_path() / "goldspiral-bench-render.bmp").string();
  fields.insert(fields.begin(), {GOLDSPIRAL_RENDER, "-o", path});
  spawnRepeatedly(state, fields);
  std::filesystem::remove(path);
}
// The renderer's process in stages: the default drawing recorded, its face opened and its trace
// written (no picture), then painted too and written to /dev/null (no file on disk).
void BM_RendererTraceOnly(benchmark::State& state) { spawnRepeatedly(state, {GOLDSPIRAL_RENDER, "--trace"}); }
void BM_RendererToDevNull(benchmark::State& state) { spawnRepeatedly(state, {GOLDSPIRAL_RENDER, "-o", "/dev/null"}); }
// Floors: a process that does nothing, and the renderer starting and stopping at --help.
void BM_ProcessFloor(benchmark::State& state) { spawnRepeatedly(state, {"/bin/true"}); }
void BM_RendererHelpFloor(benchmark::State& state) { spawnRepeatedly(state, {GOLDSPIRAL_RENDER, "--help"}); }

// Large pictures. The drawing at 4000 pixels painted band by band (no encoder), beside its span
// floor: the background and every ellipse span of the same drawing, stored plainly.
constexpr int mediumSize = 4000, largeSize = 16000;

PaintOps scaledOps(const FieldTexts& texts, int size, bool numbered) {
  RecordingCanvas recorder;
  drawSpiral(readParameters(texts, numbered), recorder, [](const std::string&) {}, DrawingScale(size));
  return recorder.ops();
}

// The renderer's bands: about 32 MB of pixels each.
int bandRowsOf(int size) { return std::max(8, static_cast<int>((32ll << 20) / (4ll * size) / 8 * 8)); }

void BM_Bands4000SpansFloor(benchmark::State& state) {
  const std::vector<Span> spans = spansOf(FieldTexts{}, mediumSize);
  Picture picture(mediumSize, mediumSize);
  for (auto _ : state) {
    for (const Span& s : spans) fillPixels(picture.row(s.y) + s.from, static_cast<std::size_t>(s.to - s.from + 1), 0xFFFF0000u);
    benchmark::ClobberMemory();
  }
  state.counters["spans"] = static_cast<double>(spans.size());
}

void bandsOf(benchmark::State& state, int size, bool numbered, Edges edges = Edges::Sharp) {
  const PaintOps ops = scaledOps(FieldTexts{}, size, numbered);
  TextPainter text;
  const int rows = bandRowsOf(size);
  // The band's memory is reused from band to band, as the renderer does; made once here, as the
  // floor's picture is.
  BandMemory memory(ops, size, rows);
  for (auto _ : state) {
    BandPainter painter(ops, text, edges);
    for (int top = 0; top < size; top += rows) {
      Picture& band = memory.band(top, std::min(rows, size - top));
      painter.paint(band);
      benchmark::DoNotOptimize(band.pixels.data());
    }
  }
}
void BM_Bands4000Unnumbered(benchmark::State& state) { bandsOf(state, mediumSize, false); }
void BM_Bands4000Numbered(benchmark::State& state) { bandsOf(state, mediumSize, true); }
void BM_Bands4000NumberedSmooth(benchmark::State& state) { bandsOf(state, mediumSize, true, Edges::Smooth); }
void BM_Bands4000UnnumberedSmooth(benchmark::State& state) { bandsOf(state, mediumSize, false, Edges::Smooth); }

// Floor of the 16000-pixel PNG: libpng and zlib alone encoding the default drawing's rows, with
// the renderer's settings (8-bit RGB, sRGB, pHYs, default filters and compression); the rows are
// painted band by band outside the timing.
void BM_Png16000EncoderFloor(benchmark::State& state) {
  const PaintOps ops = scaledOps(FieldTexts{}, largeSize, true);
  TextPainter text;
  const int rows = bandRowsOf(largeSize);
  std::vector<png_byte> rgb(static_cast<std::size_t>(largeSize) * 3);
  const std::string path = (std::filesystem::temp_directory_path() / "goldspiral-bench-floor.png").string();
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, largeSize, largeSize, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_set_pHYs(png, info, 3780, 3780, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    BandPainter painter(ops, text);
    for (int top = 0; top < largeSize; top += rows) {
      state.PauseTiming();
      Picture band(largeSize, largeSize, top, std::min(rows, largeSize - top));
      painter.paint(band);
      state.ResumeTiming();
      for (int y = top; y < top + band.rows; ++y) {
        const std::uint32_t* pixels = band.row(y);
        for (int x = 0; x < largeSize; ++x) {
          rgb[3 * x] = static_cast<png_byte>(pixels[x] >> 16);
          rgb[3 * x + 1] = static_cast<png_byte>(pixels[x] >> 8);
          rgb[3 * x + 2] = static_cast<png_byte>(pixels[x]);
        }
        png_write_row(png, rgb.data());
      }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
  }
  std::filesystem::remove(path);
}

// The renderer writing the 16000-pixel PNG as a whole process, and its peak memory.
void BM_Png16000Process(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "goldspiral-bench-large.png").string();
  spawnRepeatedly(state, {GOLDSPIRAL_RENDER, "--size", std::to_string(largeSize), "--png", path});
  std::filesystem::remove(path);
}

// The renderer writing one vector output of the heavy ring, numbered, as a whole process.
void BM_RendererProcessOutput(benchmark::State& state, std::string option, std::string name) {
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  spawnRepeatedly(state, {GOLDSPIRAL_RENDER, "--count", "10001", "--ratio", "100000", option, path});
  std::filesystem::remove(path);
}

BENCHMARK(BM_MemsetFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultSpansFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultSpansWideFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultNumbered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultNumberedInOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultUnnumbered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeavySpansFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeavyNumbered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeavyGradient)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeavyMapArmsContrast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeavyListContrast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeavyNumberedInOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeavyUnnumbered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultNumberedSmooth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultUnnumberedSmooth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeavyNumberedSmooth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeavyUnnumberedSmooth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaxRadiusSpansFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaxRadius)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholePictureSpansFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholePictureCircles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarOffGiantSpansFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarOffGiant)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Overdraw, r300_ratio1, "300", "100000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Overdraw, r3000_ratio1, "3000", "100000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Overdraw, r30000_ratio1, "30000", "100000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Overdraw, r70000_ratio1, "70000", "100000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Overdraw, r300_below1, "300", "99999")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Overdraw, r3000_below1, "3000", "99999")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Overdraw, r30000_below1, "30000", "99999")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Overdraw, r70000_below1, "70000", "99999")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Overdraw, r3000_99900, "3000", "99900")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeBmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBmp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFloorFlushedFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBmpKeepingAclAndAttributes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererHelpFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererTraceOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererToDevNull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererProcess)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RendererProcessAgainstBmpFloor, file, true)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_CAPTURE(BM_RendererProcessAgainstBmpFloor, devnull, false)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_CAPTURE(BM_RendererProcessWith, heavy, {"--count", "10001", "--ratio", "100000"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RendererProcessWith, r300_ratio1, {"--radius", "300", "--count", "10001", "--ratio", "100000"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RendererProcessWith, r3000_below1, {"--radius", "3000", "--count", "10001", "--ratio", "99999"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RendererProcessWith, r30000_below1, {"--radius", "30000", "--count", "10001", "--ratio", "99999"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RendererProcessWith, r70000_below1, {"--radius", "70000", "--count", "10001", "--ratio", "99999"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RendererProcessWith, r70000_ratio1, {"--radius", "70000", "--count", "10001", "--ratio", "100000"})
    ->Unit(benchmark::kMillisecond);
// The slowest fields found by sweeping radii and ratios: numbers in thousands of sizes.
BENCHMARK_CAPTURE(BM_RendererProcessWith, r3000_99900, {"--radius", "3000", "--count", "10001", "--ratio", "99900"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RendererProcessWith, r70000_99900, {"--radius", "70000", "--count", "10001", "--ratio", "99900"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RendererProcessOutput, pdf_heavy, "--pdf", "goldspiral-bench.pdf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RendererProcessOutput, dxf_heavy, "--dxf", "goldspiral-bench.dxf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RendererProcessOutput, svg_heavy, "--svg", "goldspiral-bench.svg")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bands4000SpansFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bands4000Unnumbered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bands4000Numbered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bands4000NumberedSmooth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bands4000UnnumberedSmooth)->Unit(benchmark::kMillisecond);
// Seconds a run: a few repetitions of one run each.
BENCHMARK(BM_Png16000EncoderFloor)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_Png16000Process)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
}  // namespace goldspiral

BENCHMARK_MAIN();
