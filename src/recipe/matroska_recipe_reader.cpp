// The animation of a WebM goldspiral wrote, from its tag: the EBML elements walked by their
// sizes, from the Segment to its Tags, each Tag's SimpleTag, and the TagName "GOLDSPIRAL" (as
// FFmpeg's muxer writes the key) with its TagString. Clusters, attachments and everything else
// are read past by their sizes, never looked into.
#include <string>

#include "recipe/animation_text.h"
#include "recipe/recipe_formats.h"

namespace goldspiral {
namespace {

constexpr std::uint32_t ebmlId = 0x1A45DFA3, docTypeId = 0x4282, segmentId = 0x18538067, tagsId = 0x1254C367,
                        tagId = 0x7373, simpleTagId = 0x67C8, tagNameId = 0x45A3, tagStringId = 0x4487;

// The longest EBML header, TagName and element whose data is kept other than the text itself.
constexpr std::uint64_t longestHeader = 4096;

struct Element {
  std::uint32_t id = 0;
  std::uint64_t size = 0;
  std::uint64_t headerSize = 0;
};

class EbmlWalk {
 public:
  explicit EbmlWalk(RecipeInput& input) : input_(input) {}

  // The next element's ID and size, within `room` bytes of its parent.
  Element next(std::uint64_t room) {
    if (++elements_ > maxContainerElements) throw RecipeRefused("too many elements without goldspiral's tag");
    Element e;
    int idLength = 0;
    const std::uint64_t id = number(idLength, false, "an element's ID");
    if (idLength > 4) throw RecipeRefused("damaged: an element's ID is longer than 4 bytes");
    e.id = static_cast<std::uint32_t>(id);
    int sizeLength = 0;
    e.size = number(sizeLength, true, "an element's size");
    if (e.size == (std::uint64_t{1} << (7 * sizeLength)) - 1)
      throw RecipeRefused("an element of unknown size (as a live stream has), which goldspiral does not write");
    e.headerSize = static_cast<std::uint64_t>(idLength + sizeLength);
    if (e.headerSize > room || e.size > room - e.headerSize)
      throw RecipeRefused("damaged: an element runs past the end of the one it is in");
    return e;
  }

  void skip(const Element& e) { skipExactly(input_, e.size, "an element"); }

  std::string data(const Element& e) {
    std::string bytes(static_cast<std::size_t>(e.size), '\0');
    readExactly(input_, reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size(), "an element");
    return bytes;
  }

 private:
  // A variable-length number: its length told by the first byte's leading zeros, its marker
  // bit kept in an ID and dropped from a size.
  std::uint64_t number(int& length, bool dropMarker, const char* where) {
    std::uint8_t first;
    readExactly(input_, &first, 1, where);
    if (first == 0) throw RecipeRefused(std::string("damaged: ") + where + " is longer than 8 bytes");
    length = 1;
    while (!(first & (0x80 >> (length - 1)))) ++length;
    std::uint64_t value = dropMarker ? first & (0xFFu >> length) : first;
    std::uint8_t rest[7];
    readExactly(input_, rest, static_cast<std::size_t>(length - 1), where);
    for (int i = 0; i < length - 1; ++i) value = value << 8 | rest[i];
    return value;
  }

  RecipeInput& input_;
  std::uint32_t elements_ = 0;
};

bool sameLetters(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    const char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (c != b[i]) return false;
  }
  return i == a.size() && b[i] == '\0';
}

// A SimpleTag's name and text; the text only where the name is ours.
std::optional<std::string> simpleTag(EbmlWalk& walk, std::uint64_t room) {
  std::optional<std::string> name, text;
  bool tooLarge = false;
  while (room > 0) {
    const Element e = walk.next(room);
    room -= e.headerSize + e.size;
    if (e.id == tagNameId && e.size <= longestHeader) {
      name = walk.data(e);
    } else if (e.id == tagStringId && e.size <= maxRecipeText) {
      text = walk.data(e);
    } else {
      tooLarge = tooLarge || e.id == tagStringId;
      walk.skip(e);
    }
  }
  // A string element may be padded with zero bytes.
  for (std::optional<std::string>* s : {&name, &text})
    while (*s && !(*s)->empty() && (*s)->back() == '\0') (*s)->pop_back();
  if (!name || !sameLetters(*name, animationTag)) return std::nullopt;
  if (tooLarge) throw tooMuchTextRefusal();
  if (!text) throw RecipeRefused("goldspiral's tag has no text");
  return text;
}

// The text of goldspiral's tag within a Tags element, if it holds one.
std::optional<std::string> tagsText(EbmlWalk& walk, std::uint64_t room) {
  while (room > 0) {
    const Element tag = walk.next(room);
    room -= tag.headerSize + tag.size;
    if (tag.id != tagId) {
      walk.skip(tag);
      continue;
    }
    for (std::uint64_t inTag = tag.size; inTag > 0;) {
      const Element e = walk.next(inTag);
      inTag -= e.headerSize + e.size;
      if (e.id != simpleTagId) {
        walk.skip(e);
        continue;
      }
      if (auto text = simpleTag(walk, e.size)) return text;
    }
  }
  return std::nullopt;
}

}  // namespace

FoundRecipe readMatroskaRecipe(RecipeInput& input) {
  EbmlWalk walk(input);
  constexpr std::uint64_t anywhere = ~std::uint64_t{0};
  const Element header = walk.next(anywhere);
  if (header.id != ebmlId || header.size > longestHeader)
    throw RecipeRefused("damaged: its EBML header is " + std::to_string(header.size) + " bytes long");
  std::string kind = "Matroska file";
  std::string docType;
  for (std::uint64_t room = header.size; room > 0;) {
    const Element e = walk.next(room);
    room -= e.headerSize + e.size;
    if (e.id == docTypeId) docType = walk.data(e);
    else walk.skip(e);
  }
  while (!docType.empty() && docType.back() == '\0') docType.pop_back();
  if (docType == "webm") kind = "WebM video";
  else if (docType == "matroska") kind = "Matroska video";
  else throw FileRefused(kind, "its document type is '" + shownValue(docType) + "', neither webm nor matroska");

  try {
    // The Segment, after any other top-level elements; the file's end ends the walk.
    while (!input.atEnd()) {
      const Element e = walk.next(anywhere);
      if (e.id != segmentId) {
        walk.skip(e);
        continue;
      }
      for (std::uint64_t room = e.size; room > 0;) {
        const Element child = walk.next(room);
        room -= child.headerSize + child.size;
        if (child.id != tagsId) {
          walk.skip(child);  // a Cluster, the attachments, the cues …
          continue;
        }
        if (const auto text = tagsText(walk, child.size)) {
          const AnimatedRecipe found = animationOfText(*text);
          return {found.start, found.animation};
        }
      }
      break;  // one Segment is the file's whole content
    }
  } catch (const FileRefused&) {
    throw;
  } catch (const RecipeRefused& e) {
    throw FileRefused(kind, e.what());
  }
  throw FileRefused(kind, "it has no goldspiral tag, so it is no animation goldspiral wrote");
}

}  // namespace goldspiral
