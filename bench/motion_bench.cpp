// A 200-frame growth of the default drawing at 800 pixels, drawn and encoded as a video of each
// kind, beside its floor: the same encoder encoding the same 200 frames, drawn beforehand and
// held in memory. The growth costs little more than its floor when the drawing hides behind the
// encoder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "files/new_file.h"
#include "motion/animation.h"
#include "motion/animation_writer.h"
#include "motion/video_encoder.h"
#include "motion/video_format.h"

using namespace goldspiral;

namespace {

constexpr int frames = 200;
constexpr int size = 800;

std::string scratchPath(const char* extension) {
  return (std::filesystem::temp_directory_path() / (std::string("goldspiral-bench-video.") + extension)).string();
}

// The growth's frames, drawn once for every floor.
const std::vector<Picture>& growthFrames() {
  static const std::vector<Picture> pictures = [] {
    const FramePlan plan(Recipe{}, Animation{});
    FrameSource source(plan, size);
    std::vector<Picture> all;
    for (int i = 0; i < plan.frames(); ++i) all.push_back(source.paint(i));
    return all;
  }();
  return pictures;
}

// The encoder writes into an unnamed file, as it does for a video of the renderer's.
void BM_Encoder200(benchmark::State& state, VideoFormat format) {
  const std::vector<Picture>& pictures = growthFrames();
  for (auto _ : state) {
    const FileDescriptor scratch = temporaryFileFor("the benchmark's video");
    VideoEncoder encoder(format, size, 30, "", scratch.get());
    for (const Picture& picture : pictures) encoder.add(picture);
    encoder.finish();
  }
}

void BM_Growth200(benchmark::State& state, VideoFormat format, const char* extension) {
  const std::string path = scratchPath(extension);
  for (auto _ : state) writeVideo(Recipe{}, Animation{}, size, format, path);
  std::filesystem::remove(path);
}

}  // namespace

#define VIDEO_KIND(name, format, extension)                                                              \
  BENCHMARK_CAPTURE(BM_Encoder200, name, format)->Unit(benchmark::kMillisecond)->Iterations(1); \
  BENCHMARK_CAPTURE(BM_Growth200, name, format, extension)->Unit(benchmark::kMillisecond)->Iterations(1);
VIDEO_KIND(webm, VideoFormat::WebM, "webm")
VIDEO_KIND(mp4, VideoFormat::Mp4, "mp4")
VIDEO_KIND(gif, VideoFormat::Gif, "gif")
VIDEO_KIND(png, VideoFormat::Apng, "png")

BENCHMARK_MAIN();
