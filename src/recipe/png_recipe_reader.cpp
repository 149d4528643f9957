// A recipe from a PNG's text chunks (tEXt, zTXt and iTXt), found by walking the chunks: the
// image data is never decoded, and no chunk is read into memory unless it carries the recipe.
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "errors/shown_text.h"
#include "recipe/recipe_formats.h"

namespace goldspiral {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

std::uint32_t bigEndian(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

class ChunkWalk {
 public:
  explicit ChunkWalk(RecipeInput& input) : input_(input) {}

  void exactly(std::uint8_t* into, std::size_t count, const char* where) {
    if (input_.read(into, count) != count) throw RecipeRefused(std::string("truncated: the file ends inside ") + where);
    if (input_.consumed() > maxRecipePrefix)
      throw RecipeRefused("too large: no recipe in the first " + std::to_string(maxRecipePrefix) + " bytes");
  }

  // Reads the chunk's data (all of it, or only its first `keep` bytes and then past the rest),
  // checking its CRC.
  std::vector<std::uint8_t> data(const std::uint8_t type[4], std::uint32_t length, std::size_t keep) {
    std::uint32_t crc = crc32(0, type, 4);
    std::vector<std::uint8_t> kept(std::min<std::size_t>(keep, length));
    exactly(kept.data(), kept.size(), "a chunk");
    if (!kept.empty()) crc = crc32(crc, kept.data(), static_cast<uInt>(kept.size()));
    std::uint8_t buffer[1 << 16];
    for (std::uint32_t left = length - static_cast<std::uint32_t>(kept.size()); left > 0;) {
      const auto n = std::min<std::uint32_t>(left, sizeof buffer);
      exactly(buffer, n, "a chunk");
      crc = crc32(crc, buffer, n);
      left -= n;
    }
    std::uint8_t stored[4];
    exactly(stored, 4, "a chunk's CRC");
    if (bigEndian(stored) != crc)
      throw RecipeRefused("damaged: the CRC of a " + std::string(reinterpret_cast<const char*>(type), 4) +
                          " chunk does not match");
    return kept;
  }

 private:
  RecipeInput& input_;
};

// Inflates a zlib stream, refusing one that would go past `most` bytes.
std::string inflated(const std::uint8_t* data, std::size_t size, std::size_t most) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw RecipeRefused("cannot inflate a text chunk");
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  std::string out;
  int status = Z_OK;
  char buffer[1 << 14];
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
    if (out.size() > most) break;
    if (status == Z_BUF_ERROR && z.avail_in == 0) break;
  }
  inflateEnd(&z);
  if (out.size() > most)
    throw RecipeRefused("too large: more than " + std::to_string(maxRecipeText) + " bytes of recipe text");
  if (status != Z_STREAM_END) throw RecipeRefused("damaged: a compressed text chunk does not inflate");
  return out;
}

bool isText(const std::uint8_t type[4]) {
  return std::memcmp(type, "tEXt", 4) == 0 || std::memcmp(type, "zTXt", 4) == 0 || std::memcmp(type, "iTXt", 4) == 0;
}

// The text of one chunk whose keyword is the recipe's: tEXt as it stands, zTXt inflated, iTXt
// after its language and translated keyword, inflated where it says so. `budget` is what the
// recipe's text may still grow by.
std::string textOf(const std::uint8_t type[4], const std::vector<std::uint8_t>& data, std::size_t at,
                   std::size_t budget) {
  const auto* bytes = data.data();
  const std::size_t size = data.size();
  const auto damaged = [&] { return RecipeRefused("damaged: a " + std::string(reinterpret_cast<const char*>(type), 4) + " chunk"); };
  if (type[0] == 't') return std::string(bytes + at, bytes + size);
  if (type[0] == 'z') {
    if (at >= size || bytes[at] != 0) throw damaged();
    return inflated(bytes + at + 1, size - at - 1, budget);
  }
  if (at + 2 > size) throw damaged();
  const bool compressed = bytes[at] == 1;
  if (bytes[at] > 1 || bytes[at + 1] != 0) throw damaged();
  at += 2;
  for (int skip = 0; skip < 2; ++skip) {  // the language tag and the translated keyword
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(bytes + at, 0, size - at));
    if (end == nullptr) throw damaged();
    at = static_cast<std::size_t>(end - bytes) + 1;
  }
  if (compressed) return inflated(bytes + at, size - at, budget);
  return std::string(bytes + at, bytes + size);
}

}  // namespace

Recipe readPngRecipe(RecipeInput& input) {
  ChunkWalk walk(input);
  std::uint8_t signature[sizeof pngSignature];
  walk.exactly(signature, sizeof signature, "the signature");
  const std::string prefix = recipeKeywordPrefix;
  Entries entries;
  std::size_t text = 0;  // the recipe's bytes so far
  for (bool first = true;; first = false) {
    std::uint8_t header[8];
    walk.exactly(header, sizeof header, "a chunk's header");
    const std::uint32_t length = bigEndian(header);
    const std::uint8_t* type = header + 4;
    if (length > 0x7FFFFFFFu) throw RecipeRefused("damaged: a chunk's length is above 2^31 - 1");
    if (first && std::memcmp(type, "IHDR", 4) != 0) throw RecipeRefused("damaged: the PNG does not begin with IHDR");
    // The recipe comes before the image data, where goldspiral writes it; past it only where
    // none came before (another program may move text chunks to the end).
    if (std::memcmp(type, "IDAT", 4) == 0 && !entries.empty()) break;
    if (std::memcmp(type, "IEND", 4) == 0) break;
    if (!isText(type)) {
      walk.data(type, length, 0);
      continue;
    }
    // The keyword first (at most 79 bytes and its end): only the recipe's chunks are kept.
    const std::size_t keywordRoom = prefix.size() + 80;
    std::vector<std::uint8_t> data = walk.data(type, length, length <= maxRecipeChunk ? length : keywordRoom);
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(data.data(), 0, std::min<std::size_t>(data.size(), 80)));
    const std::string keyword(reinterpret_cast<const char*>(data.data()),
                              end != nullptr ? static_cast<std::size_t>(end - data.data()) : std::min<std::size_t>(data.size(), 80));
    if (keyword.compare(0, prefix.size(), prefix) != 0) continue;
    if (end == nullptr) throw RecipeRefused("damaged: a text chunk's keyword has no end");
    if (length > maxRecipeChunk)
      throw RecipeRefused("too large: a " + std::string(reinterpret_cast<const char*>(type), 4) + " chunk of " +
                          std::to_string(length) + " bytes (at most " + std::to_string(maxRecipeChunk) + ")");
    const std::size_t used = text + keyword.size();
    if (used > maxRecipeText)
      throw RecipeRefused("too large: more than " + std::to_string(maxRecipeText) + " bytes of recipe text");
    std::string value = textOf(type, data, keyword.size() + 1, maxRecipeText - used);
    text = used + value.size();
    if (text > maxRecipeText)
      throw RecipeRefused("too large: more than " + std::to_string(maxRecipeText) + " bytes of recipe text");
    entries.emplace_back(keyword.substr(prefix.size()), std::move(value));
  }
  return recipeOfEntries(entries);
}

}  // namespace goldspiral
