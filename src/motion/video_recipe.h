// Writing the animation's text into a video: WebM and MP4 get it from their muxer as the
// container tag; an animated PNG and a GIF have it put in as the file is copied to its place.
// (Reading it back is the recipe readers'.)
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "motion/video_format.h"

namespace goldspiral {

// The bytes to put into a GIF or PNG file, and where: after `head`'s first place() bytes.
// Nothing for the formats whose muxer took the text.
std::vector<std::uint8_t> metadataBlock(VideoFormat format, const std::string& text);
// Where the block goes, or nothing when head (the file's first bytes) is too short or no such file.
std::optional<std::size_t> metadataPlace(VideoFormat format, std::span<const std::uint8_t> head);

}  // namespace goldspiral
