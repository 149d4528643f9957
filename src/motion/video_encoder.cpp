// Videos through the FFmpeg module, which is loaded the first time one is made.
#include "motion/video_encoder.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <filesystem>

#include "motion/ffmpeg_module.h"

namespace goldspiral {

std::optional<VideoFormat> videoFormatOf(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
  std::string extension = path.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const VideoFormat format : videoFormats)
    if (extension == extensionOf(format)) return format;
  return std::nullopt;
}

namespace {

// The module's place relative to the running program's folder (GOLDSPIRAL_MODULE_DIR): in the
// build tree and once installed alike, so that no setting from outside chooses the code loaded.
std::string modulePath() {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  const std::filesystem::path program(std::string(self, static_cast<std::size_t>(n)));
  return (program.parent_path() / GOLDSPIRAL_MODULE_DIR / "goldspiral-ffmpeg.so").lexically_normal().string();
}

struct LoadedModule {
  const FfmpegModule* module = nullptr;
  std::string why;  // where it could not be loaded
};

LoadedModule load() {
  const std::string path = modulePath();
  if (path.empty()) return {nullptr, "the program's own folder cannot be found"};
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return {nullptr, dlerror()};
  const auto entry = reinterpret_cast<const FfmpegModule* (*)()>(dlsym(handle, "goldspiral_ffmpeg_module"));
  if (entry == nullptr) return {nullptr, path + " has no goldspiral_ffmpeg_module"};
  return {entry(), {}};
}

}  // namespace

const FfmpegModule& ffmpegModule() {
  static const LoadedModule loaded = load();  // kept for the rest of the run, as dlopen keeps it
  if (loaded.module == nullptr) throw VideoError("FFmpeg's module cannot be loaded: " + loaded.why);
  return *loaded.module;
}

VideoEncoder::VideoEncoder(VideoFormat format, int size, int fps, const std::string& metadata, int file, bool alpha)
    : encoder_(ffmpegModule().openEncoder(format, size, fps, metadata, file, alpha)) {}

VideoEncoder::~VideoEncoder() { ffmpegModule().closeEncoder(encoder_); }

void VideoEncoder::add(const Picture& frame) { ffmpegModule().addFrame(encoder_, frame); }

void VideoEncoder::finish() { ffmpegModule().finishEncoder(encoder_); }

}  // namespace goldspiral
