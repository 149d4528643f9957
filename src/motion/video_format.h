// The kinds of video the renderer writes, told by the file's extension.
#pragma once

#include <optional>
#include <string>

namespace goldspiral {

enum class VideoFormat {
  WebM,  // VP9
  Mp4,   // H.264, 4:2:0
  Gif,   // each frame's colours exactly up to 256, only what changed written
  Apng,  // animated PNG, every frame exactly
};

inline constexpr VideoFormat videoFormats[] = {VideoFormat::WebM, VideoFormat::Mp4, VideoFormat::Gif, VideoFormat::Apng};

// The extension a video of the kind is named with: ".webm", ".mp4", ".gif" or ".png".
constexpr const char* extensionOf(VideoFormat format) {
  switch (format) {
    case VideoFormat::WebM: return ".webm";
    case VideoFormat::Mp4: return ".mp4";
    case VideoFormat::Gif: return ".gif";
    case VideoFormat::Apng: return ".png";
  }
  return "";
}
// The kind whose extension the name ends in, in any case; nothing for another name.
std::optional<VideoFormat> videoFormatOf(const std::string& path);
// The encoder's name in libavcodec ("libvpx-vp9" …).
inline const char* encoderNameOf(VideoFormat format) {
  switch (format) {
    case VideoFormat::WebM: return "libvpx-vp9";
    case VideoFormat::Mp4: return "libx264";
    case VideoFormat::Gif: return "gif";
    case VideoFormat::Apng: return "apng";
  }
  return "";
}
// The lossy kinds hold their frames in 4:2:0, which needs an even size.
constexpr bool needsEvenSize(VideoFormat format) { return format == VideoFormat::WebM || format == VideoFormat::Mp4; }
// The largest side of a video's frames: each frame is held whole while it is made and encoded.
inline constexpr int maxVideoSize = 4096;

}  // namespace goldspiral
