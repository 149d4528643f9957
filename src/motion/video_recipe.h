// The animation's text in a video: WebM and MP4 carry it as the container tag "goldspiral"; an
// animated PNG as a tEXt chunk "goldspiral:animation" after its header, and a GIF as a comment
// extension after its colour table, both put in as the file is copied to its place.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "motion/animation.h"
#include "motion/video_format.h"

namespace goldspiral {

inline constexpr const char* animationTag = "goldspiral";
inline constexpr const char* animationPngKeyword = "goldspiral:animation";

// The bytes to put into a GIF or PNG file, and where: after `head`'s first place() bytes.
// Nothing for the formats whose muxer took the text.
std::vector<std::uint8_t> metadataBlock(VideoFormat format, const std::string& text);
// Where the block goes, or nothing when head (the file's first bytes) is too short or no such file.
std::optional<std::size_t> metadataPlace(VideoFormat format, std::span<const std::uint8_t> head);

// The animation a video goldspiral wrote was made from; nothing for another file or one
// without it.
std::optional<AnimatedRecipe> readVideoRecipe(const std::string& path);
// The same for an animated PNG or a GIF read from a stream.
std::optional<AnimatedRecipe> readImageAnimation(std::istream& in);

}  // namespace goldspiral
