// The PNG chunk walker.
#include "recipe/png_chunks.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "recipe/recipe_formats.h"

namespace goldspiral {
namespace {

std::uint32_t bigEndian(const std::uint8_t* p) {
  // Most significant byte first: bytes 00 00 00 0D give 13.
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

bool PngChunks::Chunk::is(const char* name) const { return std::memcmp(type, name, 4) == 0; }

PngChunks::PngChunks(RecipeInput& input) : input_(input) {
  std::uint8_t signature[sizeof pngSignature];
  // The signature is only consumed here, so the first next() reads the first chunk's header.
  readExactly(input_, signature, sizeof signature, "the signature");
}

const PngChunks::Chunk& PngChunks::next() {
  // Counted before the header is read, so the chunk that passes the limit is refused.
  if (++chunks_ > maxContainerElements) throw RecipeRefused("too many chunks before the recipe");
  std::uint8_t header[8];
  readExactly(input_, header, sizeof header, "a chunk's header");
  chunk_.length = bigEndian(header);
  std::memcpy(chunk_.type, header + 4, 4);
  if (chunk_.length > 0x7FFFFFFFu) throw RecipeRefused("damaged: a chunk's length is above 2^31 - 1");
  if (first_ && !chunk_.is("IHDR")) throw RecipeRefused("damaged: the PNG does not begin with IHDR");
  first_ = false;
  return chunk_;
}

// Must follow next() once, since the next header is read where this leaves the input.
std::vector<std::uint8_t> PngChunks::data(std::size_t keep) {
  // The CRC covers the type and the data, not the length.
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk_.type), 4);
  std::vector<std::uint8_t> kept(std::min<std::size_t>(keep, chunk_.length));
  readExactly(input_, kept.data(), kept.size(), "a chunk");
  if (!kept.empty()) crc = crc32(crc, kept.data(), static_cast<uInt>(kept.size()));
  std::uint8_t buffer[1 << 16];
  // The rest passes through one 64 KiB buffer, so a chunk of up to 2^31 - 1 bytes costs no more
  // memory than that.
  for (std::uint32_t left = chunk_.length - static_cast<std::uint32_t>(kept.size()); left > 0;) {
    const auto n = std::min<std::uint32_t>(left, sizeof buffer);
    readExactly(input_, buffer, n, "a chunk");
    crc = crc32(crc, buffer, n);
    left -= n;
  }
  std::uint8_t stored[4];
  readExactly(input_, stored, 4, "a chunk's CRC");
  if (bigEndian(stored) != crc)
    throw RecipeRefused("damaged: the CRC of a " + std::string(chunk_.type) + " chunk does not match");
  return kept;
}

}  // namespace goldspiral
