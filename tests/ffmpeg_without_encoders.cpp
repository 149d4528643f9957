// A stand-in for FFmpeg's module on a system whose libavcodec has none of the encoders: it
// refuses every video as the real module refuses one whose encoder is missing. Tests put it
// beside a program to see that refusal reach the user.
#include "motion/ffmpeg_module.h"
#include "motion/video_encoder.h"

namespace {

void* openEncoder(goldspiral::VideoFormat format, int, int, const std::string&, int, bool) {
  throw goldspiral::VideoError(std::string("this system's libavcodec has no ") + goldspiral::encoderNameOf(format) + " encoder");
}
void addFrame(void*, const goldspiral::Picture&) {}
void finishEncoder(void*) {}
void closeEncoder(void*) {}

}  // namespace

extern "C" const goldspiral::FfmpegModule* goldspiral_ffmpeg_module() {
  static const goldspiral::FfmpegModule module{openEncoder, addFrame, finishEncoder, closeEncoder};
  return &module;
}
