// Frames encoded into a video file through FFmpeg's module: VP9 in WebM, H.264 in MP4 and
// animated PNG by FFmpeg's libraries, GIF by our own writer. The file is a descriptor of the
// caller's, open for reading and writing (a scratch file without a name: the muxers and the GIF
// writer go back to finish their headers); the text given goes into the container's metadata
// where it has a place for it (WebM and MP4 tags).
#pragma once

#include <string>

#include "errors/user_error.h"
#include "motion/video_format.h"
#include "raster/picture.h"

namespace goldspiral {

// FFmpeg could not make the video; the message says why (an encoder missing, a size it refuses).
class VideoError : public UserError {
 public:
  explicit VideoError(const std::string& reason) : UserError("動画を書き出せません (" + reason + ")") {}
};

class VideoEncoder {
 public:
  // Throws VideoError where this libavcodec lacks the format's encoder.
  // With alpha, the frames' alpha is kept where the format holds it (WebM, animated PNG, GIF).
  VideoEncoder(VideoFormat format, int size, int fps, const std::string& metadata, int file, bool alpha = false);
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // The next frame, size x size; throws FileWriteError when the file takes no more.
  void add(const Picture& frame);
  // Flushes the encoder and completes the file.
  void finish();

  // The encoder's name in libavcodec ("libvpx-vp9" …).
  static const char* encoderName(VideoFormat format) { return encoderNameOf(format); }

 private:
  void* encoder_;  // the FFmpeg module's
};

}  // namespace goldspiral
