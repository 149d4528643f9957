// Writing and reading the animation's text in each kind of video.
#include "motion/video_recipe.h"

#include <sys/stat.h>

#include <array>
#include <cstring>
#include <fstream>

#include "motion/ffmpeg_module.h"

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

std::uint32_t bigEndian(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

constexpr std::uint8_t pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// A text no longer than this is no animation's: a guard against a damaged length.
constexpr std::uint32_t longestText = 1u << 20;

std::optional<std::string> pngText(std::istream& in) {
  in.seekg(8);
  std::uint8_t header[8];
  while (in.read(reinterpret_cast<char*>(header), 8)) {
    const std::uint32_t length = bigEndian(header);
    const std::string type(reinterpret_cast<char*>(header + 4), 4);
    if (type == "IDAT" || type == "IEND") break;
    if (type == "tEXt" && length <= longestText) {
      std::string data(length, '\0');
      if (!in.read(data.data(), length)) break;
      const std::string keyword = std::string(animationPngKeyword) + '\0';
      if (data.compare(0, keyword.size(), keyword) == 0) return data.substr(keyword.size());
      in.seekg(4, std::ios::cur);
    } else {
      in.seekg(static_cast<std::streamoff>(length) + 4, std::ios::cur);
    }
  }
  return std::nullopt;
}

// The comment comes right after the screen's colour table, before any image.
std::optional<std::string> gifText(std::istream& in) {
  std::uint8_t screen[13];
  if (!in.seekg(0) || !in.read(reinterpret_cast<char*>(screen), 13)) return std::nullopt;
  if (screen[10] & 0x80) in.seekg(3 << ((screen[10] & 7) + 1), std::ios::cur);
  for (;;) {
    std::uint8_t block[2];
    if (!in.read(reinterpret_cast<char*>(block), 2) || block[0] != 0x21) return std::nullopt;
    std::string data;
    for (;;) {
      const int length = in.get();
      if (length <= 0) break;
      std::string part(static_cast<std::size_t>(length), '\0');
      if (!in.read(part.data(), length)) return std::nullopt;
      if (data.size() < longestText) data += part;
    }
    if (block[1] == 0xFE && data.rfind(animationTextHeading, 0) == 0) return data;
  }
}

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

std::optional<AnimatedRecipe> readImageAnimation(std::istream& in) {
  std::uint8_t head[8] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
  std::optional<std::string> text;
  if (std::memcmp(head, pngSignature, 8) == 0) text = pngText(in);
  else if (std::memcmp(head, "GIF89a", 6) == 0) text = gifText(in);
  if (!text) return std::nullopt;
  return parseAnimationText(*text);
}

std::optional<AnimatedRecipe> readVideoRecipe(const std::string& path) {
  // Only a regular file can be a video: anything else (a pipe, a device, a folder) is left to the
  // picture reader, which says why it is none without waiting on it or reading it without end.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::uint8_t head[12] = {};
  if (!in || !in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
  if (std::memcmp(head, "\x1A\x45\xDF\xA3", 4) == 0 || std::memcmp(head + 4, "ftyp", 4) == 0) {
    const auto text = ffmpegModule().containerTag(path, animationTag);
    if (!text) return std::nullopt;
    return parseAnimationText(*text);
  }
  in.clear();
  in.seekg(0);
  return readImageAnimation(in);
}

}  // namespace goldspiral
