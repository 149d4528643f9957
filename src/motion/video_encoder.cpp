// Videos through the FFmpeg module, which is loaded the first time one is made.
#include "motion/video_encoder.h"

#include <cctype>

#include "base/program_module.h"
#include "motion/ffmpeg_module.h"

namespace goldspiral {

// Takes the text from the last dot, and gives nothing when a slash follows that dot, since the dot
// is then in a directory's name. The text is lower-cased and compared with each format's
// extension: "clip.WEBM" gives ".webm", which is WebM, while "out.d/clip" gives nothing.
std::optional<VideoFormat> videoFormatOf(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
  std::string extension = path.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const VideoFormat format : videoFormats)
    if (extension == extensionOf(format)) return format;
  return std::nullopt;
}

// The static is loaded on the first call only. A failed load is kept too, so every later call
// throws again with the same reason.
const FfmpegModule& ffmpegModule() {
  static const ProgramModule<FfmpegModule> loaded =
      loadProgramModule<FfmpegModule>(GOLDSPIRAL_MODULE_DIR "/goldspiral-ffmpeg.so", "goldspiral_ffmpeg_module");
  if (loaded.functions == nullptr) throw VideoError("FFmpeg's module cannot be loaded: " + loaded.why);
  return *loaded.functions;
}

VideoEncoder::VideoEncoder(VideoFormat format, int size, int fps, const std::string& metadata, int file, bool alpha)
    : encoder_(ffmpegModule().openEncoder(format, size, fps, metadata, file, alpha)) {}

// The constructor already loaded the module, so this lookup finds it and does not throw.
VideoEncoder::~VideoEncoder() { ffmpegModule().closeEncoder(encoder_); }

void VideoEncoder::add(const Picture& frame) { ffmpegModule().addFrame(encoder_, frame); }

void VideoEncoder::finish() { ffmpegModule().finishEncoder(encoder_); }

}  // namespace goldspiral
