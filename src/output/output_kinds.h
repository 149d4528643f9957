// The kinds of file a drawing leaves the program as: the one table that the renderer's options,
// the window's dialogs and the pipeline read.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "motion/video_format.h"

namespace goldspiral {

enum class OutputKind { Bmp, Png, Svg, Pdf, Dxf, WebM, Mp4, Gif, AnimatedPng };
inline constexpr std::size_t outputKindCount = 9;

// What an output is made from.
enum class OutputSource {
  Picture,    // the drawing painted at the size, pixel by pixel
  Record,     // the recorded 800-pixel figure, on a page of size / dpi inches
  Animation,  // the frames of an animation, each the still picture of its own fields
};

// How each kind's file is made (output/output_writers.h).
struct OutputWriter;

struct OutputKindInfo {
  OutputKind kind;
  const char* name;       // as messages name it: "BMP", "animated PNG"
  const char* extension;  // with its dot, in lower case
  OutputSource source;
  int maxSize;            // the largest side in pixels
  bool evenSize;          // its frames keep their colours for 2 x 2 pixels, so its side is even
  int bandedFrom;         // from this side on it is painted a band of rows at a time; 0: never
  VideoFormat video;      // an animation's encoding (Animation only)
  const OutputWriter* writer;
};

// In the order of OutputKind.
extern const std::array<OutputKindInfo, outputKindCount> outputKinds;

inline const OutputKindInfo& infoOf(OutputKind kind) { return outputKinds[static_cast<std::size_t>(kind)]; }

// The video kind of an encoding.
OutputKind outputKindOf(VideoFormat format);
// The video kind whose extension the name ends in, in any case; nothing for another name (a
// name ending in .png is an animated PNG here).
std::optional<OutputKind> videoKindOf(const std::string& path);

}  // namespace goldspiral
