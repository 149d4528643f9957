// The part of the animations that links FFmpeg's libraries, built as a module of its own and
// loaded only when a video is written: every other run of the renderer starts without
// FFmpeg's hundred and more libraries, whose loading alone takes ten times a whole drawing.
#pragma once

#include <string>

#include "motion/video_format.h"
#include "raster/picture.h"

namespace goldspiral {

struct FfmpegModule {
  // An encoder writing a video into file, a descriptor open for reading and writing that it
  // seeks in (the muxers go back to finish their headers); throws VideoError, or FileWriteError
  // where the file takes no more. Its functions take what it gave. With alpha the frames'
  // alpha is kept (VP9 with alpha, RGBA animated PNG, a GIF's transparent index), for a style
  // without a background.
  void* (*openEncoder)(VideoFormat format, int size, int fps, const std::string& metadata, int file, bool alpha);
  void (*addFrame)(void* encoder, const Picture& frame);  // size x size
  void (*finishEncoder)(void* encoder);                   // flushes the encoder, completes the file
  void (*closeEncoder)(void* encoder);
};

// The module, loaded from beside the program the first time it is asked for; throws VideoError
// where it cannot be.
const FfmpegModule& ffmpegModule();

}  // namespace goldspiral

// The module's one entry.
extern "C" const goldspiral::FfmpegModule* goldspiral_ffmpeg_module();
