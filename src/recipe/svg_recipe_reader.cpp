// A recipe from an SVG's metadata element, parsed by expat a piece at a time: the document
// is read only up to the recipe, in the encoding it declares, with limits on how deep its
// elements nest and on what the parser may allocate.
#include <expat.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "recipe/recipe_formats.h"

namespace goldspiral {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// expat's allocations, counted against maxSvgMemory: each block carries its size before it. The
// count is the thread's, as expat's allocator takes no pointer of ours.
struct Allocated {
  std::size_t bytes = 0;
  bool exceeded = false;
};
thread_local Allocated* allocated = nullptr;
constexpr std::size_t blockHeader = 16;  // keeps the block aligned for any type

void* countedMalloc(std::size_t size) {
  if (allocated->bytes + size > maxSvgMemory) {
    allocated->exceeded = true;
    return nullptr;
  }
  auto* block = static_cast<unsigned char*>(std::malloc(size + blockHeader));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &size, sizeof size);
  allocated->bytes += size;
  return block + blockHeader;
}

void countedFree(void* p) {
  if (p == nullptr) return;
  auto* block = static_cast<unsigned char*>(p) - blockHeader;
  std::size_t size;
  std::memcpy(&size, block, sizeof size);
  allocated->bytes -= size;
  std::free(block);
}

void* countedRealloc(void* p, std::size_t size) {
  if (p == nullptr) return countedMalloc(size);
  auto* block = static_cast<unsigned char*>(p) - blockHeader;
  std::size_t old;
  std::memcpy(&old, block, sizeof old);
  if (allocated->bytes - old + size > maxSvgMemory) {
    allocated->exceeded = true;
    return nullptr;
  }
  auto* grown = static_cast<unsigned char*>(std::realloc(block, size + blockHeader));
  if (grown == nullptr) return nullptr;
  std::memcpy(grown, &size, sizeof size);
  allocated->bytes = allocated->bytes - old + size;
  return grown + blockHeader;
}

struct SvgReading;
// What a reading does at the elements it looks for.
using ElementStart = std::function<void(SvgReading& reading, const XML_Char* name, const XML_Char** attributes)>;
using ElementEnd = std::function<void(SvgReading& reading, const XML_Char* name)>;

struct SvgReading {
  XML_Parser parser = nullptr;
  ElementStart start;
  ElementEnd end;
  std::size_t text = 0;  // the attributes' text taken so far
  bool found = false;
  int depth = 0;
  std::uint32_t elements = 0;
  bool svg = false;  // the root element is SVG's
  std::string refusal;
};

void stop(SvgReading* reading, std::string why) {
  reading->refusal = std::move(why);
  XML_StopParser(reading->parser, XML_FALSE);
}

void startElement(void* user, const XML_Char* name, const XML_Char** attributes) {
  auto* reading = static_cast<SvgReading*>(user);
  if (++reading->depth > maxSvgDepth)
    return stop(reading, "too deep: elements nested more than " + std::to_string(maxSvgDepth) + " levels");
  if (reading->depth == 1)
    reading->svg = std::strcmp(name, "http://www.w3.org/2000/svg svg") == 0 || std::strcmp(name, "svg") == 0;
  if (++reading->elements > maxSvgElements)
    return stop(reading, "too many elements before the recipe (more than " + std::to_string(maxSvgElements) + ")");
  reading->start(*reading, name, attributes);
  if (reading->found && reading->refusal.empty()) XML_StopParser(reading->parser, XML_FALSE);
}

void endElement(void* user, const XML_Char* name) {
  auto* reading = static_cast<SvgReading*>(user);
  --reading->depth;
  if (!reading->end) return;
  reading->end(*reading, name);
  if (reading->found && reading->refusal.empty()) XML_StopParser(reading->parser, XML_FALSE);
}

// The element's attributes as entries, within the text every reader keeps to; false where that
// is passed (the reading then stopped).
bool takeAttributes(SvgReading& reading, const XML_Char** attributes, Entries& entries) {
  for (const XML_Char** a = attributes; a[0] != nullptr; a += 2) {
    reading.text += std::strlen(a[0]) + std::strlen(a[1]);
    if (reading.text > maxRecipeText) {
      stop(&reading, "too large: more than " + std::to_string(maxRecipeText) + " bytes of recipe text");
      return false;
    }
    entries.emplace_back(a[0], a[1]);
  }
  return true;
}

struct ParserFree {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// Parses the document until the reading has found what it looks for; throws FileRefused saying
// why it did not, `none` where the document simply ends without it.
void parseSvg(RecipeInput& input, SvgReading& reading, const char* none) {
  Allocated counted;
  Allocated* const outer = allocated;
  allocated = &counted;
  struct Restore {
    Allocated* outer;
    ~Restore() { allocated = outer; }
  } restore{outer};

  const XML_Memory_Handling_Suite memory{countedMalloc, countedRealloc, countedFree};
  const XML_Char separator[] = " ";
  // No encoding of ours: the document's declaration (or its byte order mark) says which.
  std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate_MM(nullptr, &memory, separator));
  if (!parser) throw std::bad_alloc();
  reading.parser = parser.get();
  XML_SetUserData(parser.get(), &reading);
  XML_SetElementHandler(parser.get(), startElement, endElement);

  // Pieces grow to 1 MiB after the first: expat scans a token that spans pieces again with each
  // one, and a small file needs no large buffer.
  std::vector<char> buffer(1 << 14);
  const auto refused = [&](const std::string& why) {
    return FileRefused(reading.svg ? "SVG document" : "XML document", why);
  };
  for (;;) {
    const std::size_t n = input.read(reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size());
    if (n == buffer.size() && buffer.size() < (1u << 20)) buffer.resize(buffer.size() * 8);
    const XML_Status status = XML_Parse(parser.get(), buffer.data(), static_cast<int>(n), n == 0 ? XML_TRUE : XML_FALSE);
    if (!reading.refusal.empty()) throw refused(reading.refusal);
    if (reading.found) break;
    if (status != XML_STATUS_OK) {
      if (counted.exceeded)
        throw refused("too large: reading the XML needs more than " + std::to_string(maxSvgMemory) + " bytes");
      if (XML_GetErrorCode(parser.get()) == XML_ERROR_NO_MEMORY) throw std::bad_alloc();
      if (XML_GetErrorCode(parser.get()) == XML_ERROR_AMPLIFICATION_LIMIT_BREACH)
        throw refused("too large: its entities expand far beyond the document");
      throw refused("not well-formed XML (line " + std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
                    XML_ErrorString(XML_GetErrorCode(parser.get())) + ")");
    }
    if (n == 0) throw refused(none);
    if (input.consumed() > maxRecipePrefix) throw refused(tooLargeRefusal().what());
  }
}

// The number an attribute's text holds, 1 or more; 0 for any other text.
int placeOf(const std::string& text) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoi(text);
}

}  // namespace

FoundRecipe readSvgRecipe(RecipeInput& input) {
  static const std::string recipeElement = std::string(recipeNamespace) + " recipe";
  Entries entries;
  SvgReading reading;
  reading.start = [&](SvgReading& r, const XML_Char* name, const XML_Char** attributes) {
    if (recipeElement != name) return;
    r.found = takeAttributes(r, attributes, entries);
  };
  parseSvg(input, reading, noRecipe);
  try {
    return {recipeOfEntries(entries), std::nullopt};
  } catch (const RecipeRefused& e) {
    throw FileRefused(reading.svg ? "SVG document" : "XML document", e.what());
  }
}

// The sheet element's rows and columns, then its cells, each a recipe's entries beside its row
// and column; read to the sheet's end.
SheetRecipes readSvgSheet(RecipeInput& input) {
  static const std::string sheetElement = std::string(sheetNamespace) + " sheet";
  static const std::string cellElement = std::string(sheetNamespace) + " cell";
  SheetRecipes sheet;
  bool inSheet = false;
  std::string damage;
  SvgReading reading;
  reading.start = [&](SvgReading& r, const XML_Char* name, const XML_Char** attributes) {
    const bool isSheet = sheetElement == name;
    if (!isSheet && !(inSheet && cellElement == name)) return;
    Entries entries;
    if (!takeAttributes(r, attributes, entries)) return;
    int row = 0, column = 0;
    Entries recipe;
    for (auto& [key, text] : entries) {
      if (key == (isSheet ? "rows" : "row")) row = placeOf(text);
      else if (key == (isSheet ? "columns" : "column")) column = placeOf(text);
      else if (key != "command") recipe.emplace_back(std::move(key), std::move(text));
    }
    if (isSheet) {
      inSheet = true;
      sheet.rows = row;
      sheet.columns = column;
      if (row == 0 || column == 0) damage = "damaged: the contact sheet's rows and columns";
      return;
    }
    const auto cellRecipe = recipeFromEntries(recipe);
    if (row == 0 || column == 0 || row > sheet.rows || column > sheet.columns || !cellRecipe)
      damage = "damaged: the contact sheet's cell " + std::to_string(sheet.cells.size() + 1);
    else sheet.cells.push_back({row, column, *cellRecipe});
  };
  reading.end = [&](SvgReading& r, const XML_Char* name) {
    if (inSheet && sheetElement == name) r.found = true;
  };
  parseSvg(input, reading, noSheet);
  if (!damage.empty()) throw FileRefused(reading.svg ? "SVG document" : "XML document", damage);
  return sheet;
}

}  // namespace goldspiral
