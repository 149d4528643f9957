// The animation of an MP4 goldspiral wrote, from its tag: FFmpeg's muxer (with
// use_metadata_tags) keeps it in moov/udta/meta, whose keys box names "goldspiral" with the
// mdta namespace and whose ilst holds, under that key's number, a data box with the text. The
// boxes are walked by their sizes (64-bit ones too), each held within its parent; everything
// else, the media data above all, is read past.
#include <cstring>
#include <string>
#include <vector>

#include "recipe/animation_text.h"
#include "recipe/recipe_formats.h"

namespace goldspiral {
namespace {

// The longest ftyp and keys box taken for one: far beyond what any writer puts there.
constexpr std::uint64_t longestFtyp = 4096;
constexpr std::uint64_t longestKeys = std::uint64_t{1} << 16;

std::uint32_t bigEndian(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

struct Box {
  char type[5] = {};
  std::uint64_t size = 0;  // of its contents, after the header
  std::uint64_t headerSize = 0;
  bool is(const char* name) const { return std::memcmp(type, name, 4) == 0; }
};

class BoxWalk {
 public:
  explicit BoxWalk(RecipeInput& input) : input_(input) {}

  // The next box's header, within `room` bytes of its parent (`topLevel`: the file itself,
  // where a box of size 0 runs to the end of the file). `sizeKnown`, where given, is the size
  // field already read.
  Box next(std::uint64_t room, bool topLevel, const std::uint8_t* sizeKnown = nullptr) {
    if (++boxes_ > maxContainerElements) throw RecipeRefused("too many boxes without goldspiral's tag");
    std::uint8_t header[8];
    if (sizeKnown != nullptr) {
      std::memcpy(header, sizeKnown, 4);
      readExactly(input_, header + 4, 4, "a box's header");
    } else {
      readExactly(input_, header, 8, "a box's header");
    }
    Box box;
    std::memcpy(box.type, header + 4, 4);
    std::uint64_t size = bigEndian(header);
    box.headerSize = 8;
    if (size == 1) {
      std::uint8_t large[8];
      readExactly(input_, large, 8, "a box's header");
      size = std::uint64_t{bigEndian(large)} << 32 | bigEndian(large + 4);
      box.headerSize = 16;
    } else if (size == 0) {
      if (!topLevel) throw RecipeRefused("damaged: a box of size 0 inside another");
      box.size = ~std::uint64_t{0};  // the rest of the file
      return box;
    }
    if (size < box.headerSize) throw RecipeRefused("damaged: a box shorter than its own header");
    if (size > room) throw RecipeRefused("damaged: a box runs past the end of the one it is in");
    box.size = size - box.headerSize;
    return box;
  }

  void skip(const Box& box) {
    if (box.size == ~std::uint64_t{0}) {  // to the end of the file
      std::uint8_t buffer[1 << 16];
      while (input_.read(buffer, sizeof buffer) > 0)
        if (input_.consumed() > maxRecipePrefix) throw tooLargeRefusal();
      return;
    }
    skipExactly(input_, box.size, "a box");
  }

  std::vector<std::uint8_t> data(const Box& box) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(box.size));
    readExactly(input_, bytes.data(), bytes.size(), "a box");
    return bytes;
  }

  void read(std::uint8_t* into, std::size_t count) { readExactly(input_, into, count, "a box"); }

 private:
  RecipeInput& input_;
  std::uint32_t boxes_ = 0;
};

// The number of the key "goldspiral" in the mdta namespace, from a keys box's contents.
std::optional<std::uint32_t> keyNumber(const std::vector<std::uint8_t>& keys) {
  if (keys.size() < 8) throw RecipeRefused("damaged: a keys box too short for its count");
  const std::uint32_t count = bigEndian(keys.data() + 4);
  std::size_t at = 8;
  for (std::uint32_t n = 1; n <= count; ++n) {
    if (keys.size() - at < 8) throw RecipeRefused("damaged: a keys box ends inside a key");
    const std::uint32_t size = bigEndian(keys.data() + at);
    if (size < 8 || size > keys.size() - at) throw RecipeRefused("damaged: a key runs past its keys box");
    const std::string name(reinterpret_cast<const char*>(keys.data() + at + 8), size - 8);
    if (std::memcmp(keys.data() + at + 4, "mdta", 4) == 0 && name == animationTag) return n;
    at += size;
  }
  return std::nullopt;
}

// The text of the ilst item numbered `key`: its data box, after the type and locale.
std::optional<std::string> itemText(BoxWalk& walk, std::uint64_t room, std::uint32_t key) {
  while (room > 0) {
    const Box item = walk.next(room, false);
    room -= item.headerSize + item.size;
    std::uint8_t number[4];
    std::memcpy(number, item.type, 4);
    if (bigEndian(number) != key) {
      walk.skip(item);
      continue;
    }
    for (std::uint64_t inItem = item.size; inItem > 0;) {
      const Box data = walk.next(inItem, false);
      inItem -= data.headerSize + data.size;
      if (!data.is("data")) {
        walk.skip(data);
        continue;
      }
      if (data.size < 8) throw RecipeRefused("damaged: goldspiral's data box is too short");
      if (data.size - 8 > maxRecipeText) throw tooMuchTextRefusal();
      std::uint8_t typeAndLocale[8];
      walk.read(typeAndLocale, 8);
      std::string text(static_cast<std::size_t>(data.size - 8), '\0');
      walk.read(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
      return text;
    }
    throw RecipeRefused("goldspiral's item holds no data box");
  }
  return std::nullopt;
}

// The text of goldspiral's tag in a meta box, if it holds one.
std::optional<std::string> metaText(BoxWalk& walk, std::uint64_t room) {
  // ISO's meta is a full box (a version and flags first); QuickTime's is not, and begins with
  // its first box's size.
  if (room < 4) throw RecipeRefused("damaged: a meta box too short for its version");
  std::uint8_t first[4];
  walk.read(first, 4);
  room -= 4;
  const bool full = bigEndian(first) == 0;
  const std::uint8_t* firstSize = full ? nullptr : first;
  if (!full) room += 4;  // the four bytes are the first box's
  std::optional<std::uint32_t> key;
  while (room > 0) {
    const Box box = walk.next(room, false, firstSize);
    firstSize = nullptr;
    room -= box.headerSize + box.size;
    if (box.is("keys") && box.size <= longestKeys) {
      key = keyNumber(walk.data(box));
    } else if (box.is("ilst") && key) {
      if (auto text = itemText(walk, box.size, *key)) return text;
    } else {
      walk.skip(box);
    }
  }
  return std::nullopt;
}

// The text within `room` bytes of a box's contents, looking only into the boxes on the way to
// the tag: moov, then udta, then meta.
std::optional<std::string> textWithin(BoxWalk& walk, std::uint64_t room, const char* const* path) {
  while (room > 0) {
    const Box box = walk.next(room, false);
    room -= box.headerSize + box.size;
    if (!box.is(path[0])) {
      walk.skip(box);
      continue;
    }
    const auto text = path[1] == nullptr ? metaText(walk, box.size) : textWithin(walk, box.size, path + 1);
    if (text) return text;
  }
  return std::nullopt;
}

// What an ISO media file is, by its major brand: goldspiral writes MP4 ("isom").
std::string kindOf(const std::string& brand) {
  if (brand == "qt  ") return "QuickTime movie";
  if (brand == "avif" || brand == "avis") return "AVIF picture";
  if (brand == "heic" || brand == "heix" || brand == "mif1" || brand == "msf1") return "HEIF picture";
  if (brand.rfind("3g", 0) == 0) return "3GP video";
  return "MP4 video";
}

}  // namespace

FoundRecipe readMp4Recipe(RecipeInput& input) {
  BoxWalk walk(input);
  constexpr std::uint64_t anywhere = ~std::uint64_t{0};
  const Box ftyp = walk.next(anywhere, true);
  if (ftyp.size < 8 || ftyp.size > longestFtyp)
    throw FileRefused("file", "its bytes 4 to 7 read ftyp as an MP4's do, but that box claims " +
                                  (ftyp.size == anywhere ? std::string("the whole file")
                                                         : std::to_string(ftyp.headerSize + ftyp.size) + " bytes") +
                                  " where an MP4's holds a few brands: no video goldspiral wrote");
  const std::vector<std::uint8_t> brands = walk.data(ftyp);
  const std::string kind = kindOf(std::string(reinterpret_cast<const char*>(brands.data()), 4));
  static constexpr const char* toMeta[] = {"udta", "meta", nullptr};
  try {
    while (!input.atEnd()) {
      const Box box = walk.next(anywhere, true);
      if (!box.is("moov")) {
        walk.skip(box);
        continue;
      }
      if (box.size == anywhere) throw RecipeRefused("damaged: a moov box of size 0");
      const auto text = textWithin(walk, box.size, toMeta);
      if (!text) break;  // one moov holds the whole movie's boxes
      const AnimatedRecipe found = animationOfText(*text);
      return {found.start, found.animation};
    }
  } catch (const RecipeRefused& e) {
    throw FileRefused(kind, e.what());
  }
  throw FileRefused(kind, "it has no goldspiral tag, so it is no animation goldspiral wrote");
}

}  // namespace goldspiral
