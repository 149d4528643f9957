// A recipe from a PNG's text chunks (tEXt, zTXt and iTXt), or an animated PNG's animation from
// its "goldspiral:animation" text, found by walking the chunks: the image data is never decoded,
// and no chunk is kept in memory unless it carries the recipe.
#include <zlib.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "recipe/animation_text.h"
#include "recipe/png_chunks.h"
#include "recipe/recipe_formats.h"

namespace goldspiral {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Inflates a zlib stream, refusing one that would go past `most` bytes.
std::string inflated(const std::uint8_t* data, std::size_t size, std::size_t most) {
  z_stream z{};
  const int opened = inflateInit(&z);
  if (opened == Z_MEM_ERROR) throw std::bad_alloc();
  if (opened != Z_OK) throw RecipeRefused("cannot inflate a text chunk");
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
  if (status == Z_MEM_ERROR) throw std::bad_alloc();
  if (out.size() > most) throw tooMuchTextRefusal();
  if (status != Z_STREAM_END) throw RecipeRefused("damaged: a compressed text chunk does not inflate");
  return out;
}

bool isText(const PngChunks::Chunk& chunk) { return chunk.is("tEXt") || chunk.is("zTXt") || chunk.is("iTXt"); }

// The text of one chunk whose keyword is the recipe's: tEXt as it stands, zTXt inflated, iTXt
// after its language and translated keyword, inflated where it says so. `budget` is what the
// recipe's text may still grow by.
std::string textOf(const char type[5], const std::vector<std::uint8_t>& data, std::size_t at, std::size_t budget) {
  const auto* bytes = data.data();
  const std::size_t size = data.size();
  const auto damaged = [&] { return RecipeRefused("damaged: a " + std::string(type) + " chunk"); };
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

// The recipe comes before the image data, where goldspiral writes it, and the animation of an
// animated PNG right after the header; text chunks past the image data are read only where none
// came before (another program may move them to the end).
FoundRecipe readPngRecipe(RecipeInput& input) {
  PngChunks chunks(input);
  const std::string prefix = recipeKeywordPrefix;
  Entries entries;
  std::size_t text = 0;  // the recipe's bytes so far
  bool animated = false;
  const auto refused = [&](const RecipeRefused& e) { return FileRefused(animated ? "animated PNG" : "PNG picture", e.what()); };
  try {
    for (;;) {
      const PngChunks::Chunk& chunk = chunks.next();
      if (chunk.is("IDAT") && !entries.empty()) break;
      if (chunk.is("IEND")) break;
      animated = animated || chunk.is("acTL");
      if (!isText(chunk)) {
        chunks.skip();
        continue;
      }
      // The keyword first (at most 79 bytes and its end): only the recipe's chunks are kept.
      const std::size_t keywordRoom = prefix.size() + 80;
      const std::vector<std::uint8_t> data = chunks.data(chunk.length <= maxRecipeChunk ? chunk.length : keywordRoom);
      const auto* end = static_cast<const std::uint8_t*>(std::memchr(data.data(), 0, std::min<std::size_t>(data.size(), 80)));
      const std::string keyword(reinterpret_cast<const char*>(data.data()),
                                end != nullptr ? static_cast<std::size_t>(end - data.data()) : std::min<std::size_t>(data.size(), 80));
      if (keyword.compare(0, prefix.size(), prefix) != 0) continue;
      if (end == nullptr) throw RecipeRefused("damaged: a text chunk's keyword has no end");
      if (chunk.length > maxRecipeChunk)
        throw RecipeRefused("too large: a " + std::string(chunk.type) + " chunk of " + std::to_string(chunk.length) +
                            " bytes (at most " + std::to_string(maxRecipeChunk) + ")");
      const std::size_t used = text + keyword.size();
      if (used > maxRecipeText) throw tooMuchTextRefusal();
      std::string value = textOf(chunk.type, data, keyword.size() + 1, maxRecipeText - used);
      if (keyword == animationPngKeyword) {
        animated = true;
        const AnimatedRecipe found = animationOfText(value);
        return {found.start, found.animation};
      }
      text = used + value.size();
      if (text > maxRecipeText) throw tooMuchTextRefusal();
      entries.emplace_back(keyword.substr(prefix.size()), std::move(value));
    }
    return {recipeOfEntries(entries), std::nullopt};
  } catch (const FileRefused&) {
    throw;
  } catch (const RecipeRefused& e) {
    throw refused(e);
  }
}

// The sheet's text comes before the image data, as a picture's recipe does.
SheetRecipes readPngSheet(RecipeInput& input) {
  PngChunks chunks(input);
  const std::string keyword = sheetPngKeyword;
  for (;;) {
    const PngChunks::Chunk& chunk = chunks.next();
    if (chunk.is("IDAT") || chunk.is("IEND")) break;
    if (!isText(chunk) || chunk.length < keyword.size() + 1) {
      chunks.skip();
      continue;
    }
    const std::vector<std::uint8_t> data = chunks.data(std::min<std::size_t>(chunk.length, maxRecipeChunk));
    if (std::memcmp(data.data(), keyword.c_str(), keyword.size() + 1) != 0) continue;
    if (chunk.length > maxRecipeChunk)
      throw RecipeRefused("too large: a " + std::string(chunk.type) + " chunk of " + std::to_string(chunk.length) +
                          " bytes (at most " + std::to_string(maxRecipeChunk) + ")");
    const auto sheet = sheetFromLine(textOf(chunk.type, data, keyword.size() + 1, maxRecipeText));
    if (!sheet) throw RecipeRefused("damaged: the contact sheet's text");
    return *sheet;
  }
  throw RecipeRefused(noSheet);
}

}  // namespace goldspiral
