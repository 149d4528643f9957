// The animation of a GIF goldspiral wrote, from its comment extension: the blocks are walked
// one by one (the images' data read past, never decoded) until the comment that holds it.
#include <string>

#include "recipe/animation_text.h"
#include "recipe/recipe_formats.h"

namespace goldspiral {
namespace {

std::uint8_t byteOf(RecipeInput& input, const char* where) {
  std::uint8_t b;
  readExactly(input, &b, 1, where);
  return b;
}

// Past a colour table, where the flags say there is one.
void skipColourTable(RecipeInput& input, std::uint8_t flags) {
  if (flags & 0x80) skipExactly(input, std::uint64_t{3} << ((flags & 7) + 1), "a colour table");
}

// A run of data sub-blocks, each a length and that many bytes, up to one of length 0, kept into
// `text` (where given) while it stays within maxRecipeText; false where it did not.
bool subBlocks(RecipeInput& input, std::string* text = nullptr) {
  bool whole = true;
  for (;;) {
    const std::uint8_t length = byteOf(input, "a block");
    if (length == 0) return whole;
    std::uint8_t part[255];
    readExactly(input, part, length, "a block");
    if (text == nullptr) continue;
    if (text->size() + length > maxRecipeText) whole = false;
    if (whole) text->append(reinterpret_cast<const char*>(part), length);
  }
}

}  // namespace

// goldspiral writes the comment right after the screen's colour table; another program may
// have moved it, so every block is looked at as far as the trailer.
FoundRecipe readGifRecipe(RecipeInput& input) {
  std::uint8_t screen[13];
  readExactly(input, screen, sizeof screen, "the header");
  skipColourTable(input, screen[10]);
  bool comments = false;
  for (std::uint32_t blocks = 0;; ++blocks) {
    if (blocks > maxContainerElements) throw RecipeRefused("too many blocks without goldspiral's comment");
    const std::uint8_t introducer = byteOf(input, "the blocks");
    if (introducer == 0x3B) break;  // the trailer
    if (introducer == 0x2C) {       // an image: its descriptor, colour table, code size and data
      std::uint8_t descriptor[9];
      readExactly(input, descriptor, sizeof descriptor, "an image's descriptor");
      skipColourTable(input, descriptor[8]);
      byteOf(input, "an image");
      subBlocks(input);
      continue;
    }
    if (introducer != 0x21)
      throw RecipeRefused("damaged: a block that begins with byte " + std::to_string(introducer) +
                          ", neither an extension, an image nor the end");
    const std::uint8_t label = byteOf(input, "an extension");
    if (label != 0xFE) {
      subBlocks(input);
      continue;
    }
    comments = true;
    std::string text;
    const bool whole = subBlocks(input, &text);
    if (text.rfind(animationTextHeading, 0) != 0) continue;
    if (!whole) throw tooMuchTextRefusal();
    const AnimatedRecipe found = animationOfText(text);
    return {found.start, found.animation};
  }
  throw RecipeRefused(comments ? "none of its comments is goldspiral's animation, so it is no animation goldspiral wrote"
                               : "it has no comment with goldspiral's animation, so it is no animation goldspiral wrote");
}

}  // namespace goldspiral
