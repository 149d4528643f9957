// A 200-frame growth of the default drawing at 800 pixels, drawn and encoded as a video of each
// kind, beside its floor: the same encoder encoding the same 200 frames, drawn beforehand and
// held in memory. The growth costs little more than its floor when the drawing hides behind the
// encoder. And the renderer's memory writing a short video at the largest size, of each kind.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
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

// The renderer as a whole process writing a 4096-pixel video; peak_MB is its largest resident
// set, read by /usr/bin/time (its grandchild here: a child of this process would report this
// process's own peak where that is larger).
void BM_Video4096(benchmark::State& state, const char* extension, std::vector<std::string> animation) {
  const std::string video = scratchPath(extension);
  const std::string peakFile = scratchPath("peak");
  std::vector<std::string> args = {"/usr/bin/time", "-f", "%M", "-o", peakFile, GOLDSPIRAL_RENDER, "--size", "4096"};
  args.insert(args.end(), animation.begin(), animation.end());
  args.insert(args.end(), {"--video", video});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  double peakKilobytes = 0;
  for (auto _ : state) {
    pid_t pid;
    int status = 0;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the renderer did not write the video");
      break;
    }
    std::ifstream(peakFile) >> peakKilobytes;
  }
  posix_spawn_file_actions_destroy(&quiet);
  if (peakKilobytes > 0) state.counters["peak_MB"] = peakKilobytes / 1024;
  std::filesystem::remove(video);
  std::filesystem::remove(peakFile);
}

const std::vector<std::string> growth10 = {"--animate", "count", "--frames", "10"};
const std::vector<std::string> heavySweep = {"--count", "10001", "--ratio", "100000", "--animate", "radius=70..90", "--frames", "5"};

}  // namespace

#define VIDEO_KIND(name, format, extension)                                                              \
  BENCHMARK_CAPTURE(BM_Encoder200, name, format)->Unit(benchmark::kMillisecond)->Iterations(1); \
  BENCHMARK_CAPTURE(BM_Growth200, name, format, extension)->Unit(benchmark::kMillisecond)->Iterations(1);
VIDEO_KIND(webm, VideoFormat::WebM, "webm")
VIDEO_KIND(mp4, VideoFormat::Mp4, "mp4")
VIDEO_KIND(gif, VideoFormat::Gif, "gif")
VIDEO_KIND(png, VideoFormat::Apng, "png")

#define VIDEO_MEMORY(name, extension)                                                                          \
  BENCHMARK_CAPTURE(BM_Video4096, name##_growth, extension, growth10)->Unit(benchmark::kMillisecond)->Iterations(1); \
  BENCHMARK_CAPTURE(BM_Video4096, name##_heavy, extension, heavySweep)->Unit(benchmark::kMillisecond)->Iterations(1);
VIDEO_MEMORY(webm, "webm")
VIDEO_MEMORY(mp4, "mp4")
VIDEO_MEMORY(gif, "gif")
VIDEO_MEMORY(png, "png")

BENCHMARK_MAIN();
