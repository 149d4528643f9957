// Writing the animation's text into an animated PNG or a GIF.
#include "motion/video_recipe.h"

#include <array>
#include <cstring>

#include "recipe/animation_text.h"

namespace goldspiral {
namespace {

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

constexpr std::uint8_t pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace

std::vector<std::uint8_t> metadataBlock(VideoFormat format, const std::string& text) {
  std::vector<std::uint8_t> block;
  if (format == VideoFormat::Apng) {
    // Type, keyword, its NUL and the text, made as one string (g++ 12 warns wrongly of a
    // vector grown byte by byte here).
    std::string body = "tEXt";
    body.append(animationPngKeyword).push_back('\0');
    body.append(text);
    const std::vector<std::uint8_t> chunk(body.begin(), body.end());
    putBigEndian(block, static_cast<std::uint32_t>(chunk.size() - 4));
    block.insert(block.end(), chunk.begin(), chunk.end());
    putBigEndian(block, crc32(chunk));
  } else if (format == VideoFormat::Gif) {
    block = {0x21, 0xFE};
    for (std::size_t at = 0; at < text.size(); at += 255) {
      const std::size_t length = std::min<std::size_t>(255, text.size() - at);
      block.push_back(static_cast<std::uint8_t>(length));
      block.insert(block.end(), text.begin() + static_cast<std::ptrdiff_t>(at),
                   text.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    block.push_back(0);
  }
  return block;
}

std::optional<std::size_t> metadataPlace(VideoFormat format, std::span<const std::uint8_t> head) {
  if (format == VideoFormat::Apng) {
    // After the signature and the header chunk (13 bytes of data, its length, type and CRC).
    if (head.size() < 33 || std::memcmp(head.data(), pngSignature, 8) != 0 || std::memcmp(head.data() + 12, "IHDR", 4) != 0)
      return std::nullopt;
    return 33;
  }
  if (format == VideoFormat::Gif) {
    if (head.size() < 13 || std::memcmp(head.data(), "GIF89a", 6) != 0) return std::nullopt;
    const std::size_t place = 13 + ((head[10] & 0x80) ? std::size_t{3} << ((head[10] & 7) + 1) : 0);
    if (head.size() < place) return std::nullopt;
    return place;
  }
  return std::nullopt;
}

}  // namespace goldspiral
