// Reading a recipe back: PNG text chunks by libpng, SVG metadata by expat.
//
// As when encoding, no exception may cross libpng's C frames: its errors jump back to a frame
// that holds only plain data.
#include <expat.h>
#include <png.h>

#include <cstdlib>
#include <cstring>

#include "save/dxf_document.h"
#include "save/pdf_document.h"
#include "save/recipe.h"

namespace goldspiral {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

struct PngSource {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t size) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (source->bytes.size() - source->at < size) png_error(png, "truncated");
  std::memcpy(out, source->bytes.data() + source->at, size);
  source->at += size;
}

void ignoreWarning(png_structp, png_const_charp) {}

// No allocation of libpng's while reading may exceed the file itself (plus room for its own
// structures): a damaged length cannot make it ask for gigabytes.
struct AllocationLimit {
  std::size_t bytes;
};

png_voidp boundedMalloc(png_structp png, png_alloc_size_t size) {
  const auto* limit = static_cast<const AllocationLimit*>(png_get_mem_ptr(png));
  return size <= limit->bytes ? std::malloc(size) : nullptr;
}

void boundedFree(png_structp, png_voidp p) { std::free(p); }

// A damaged file is no recipe: libpng's message is not needed, only its jump back.
void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The text chunks before the image data, which is where goldspiral writes them.
bool readTexts(png_structp png, png_infop info, PngSource* source, png_textp* texts, int* count) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_read_fn(png, source, readFromMemory);
  png_read_info(png, info);
  *count = png_get_text(png, info, texts, nullptr);
  return true;
}

std::optional<Recipe> readPngRecipe(std::span<const std::uint8_t> bytes) {
  AllocationLimit limit{bytes.size() + (std::size_t{1} << 16)};
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, onError, ignoreWarning, &limit,
                                             boundedMalloc, boundedFree);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return std::nullopt;
  }
  // A recipe is a few hundred bytes: no chunk of a file we read needs more than this.
  png_set_user_limits(png, 1u << 16, 1u << 16);
  png_set_chunk_malloc_max(png, 1u << 20);
  png_set_chunk_cache_max(png, 1000);
  PngSource source{bytes};
  png_textp texts = nullptr;
  int count = 0;
  const bool read = readTexts(png, info, &source, &texts, &count);
  Entries entries;
  const std::size_t prefix = std::strlen(recipeKeywordPrefix);
  for (int i = 0; read && i < count; ++i) {
    if (texts[i].key == nullptr || texts[i].text == nullptr) continue;
    const std::string key = texts[i].key;
    if (key.compare(0, prefix, recipeKeywordPrefix) == 0)
      entries.emplace_back(key.substr(prefix), std::string(texts[i].text, texts[i].text_length));
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return recipeFromEntries(entries);
}

struct SvgReading {
  XML_Parser parser = nullptr;
  Entries entries;
  bool found = false;
};

void startElement(void* user, const XML_Char* name, const XML_Char** attributes) {
  auto* reading = static_cast<SvgReading*>(user);
  if (reading->found || std::string(name) != std::string(recipeNamespace) + " recipe") return;
  reading->found = true;
  for (const XML_Char** a = attributes; a[0] != nullptr; a += 2) reading->entries.emplace_back(a[0], a[1]);
  XML_StopParser(reading->parser, XML_FALSE);
}

std::optional<Recipe> readSvgRecipe(std::span<const std::uint8_t> bytes) {
  XML_Parser parser = XML_ParserCreateNS("UTF-8", ' ');
  if (parser == nullptr) return std::nullopt;
  SvgReading reading;
  reading.parser = parser;
  XML_SetUserData(parser, &reading);
  XML_SetElementHandler(parser, startElement, nullptr);
  // Files are read whole; expat takes at most INT_MAX bytes at once.
  const int size = static_cast<int>(std::min<std::size_t>(bytes.size(), 1u << 30));
  XML_Parse(parser, reinterpret_cast<const char*>(bytes.data()), size, XML_TRUE);
  XML_ParserFree(parser);
  if (!reading.found) return std::nullopt;
  return recipeFromEntries(reading.entries);
}

}  // namespace

std::optional<Recipe> readRecipe(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), pngSignature, 8) == 0) return readPngRecipe(bytes);
  if (looksLikePdf(bytes)) return readPdfRecipe(bytes);
  if (looksLikeDxf(bytes)) return readDxfRecipe(bytes);
  return readSvgRecipe(bytes);
}

}  // namespace goldspiral
