// A PNG's chunks, one after another: each length held to the format's limit, each chunk read
// whole and checked against its CRC, and no more of the file read than the limits every reader
// keeps allow. Both kinds of PNG goldspiral writes, the picture and the animation, are read
// through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recipe/recipe_text.h"

namespace goldspiral {

class PngChunks {
 public:
  struct Chunk {
    std::uint32_t length = 0;
    char type[5] = {};  // four letters and a NUL
    bool is(const char* name) const;
  };

  // Reads the signature; throws RecipeRefused where the file is too short for one.
  explicit PngChunks(RecipeInput& input);

  // The next chunk's length and type; the first must be IHDR. Throws RecipeRefused for a length
  // above 2^31 - 1, the most the format allows, and past maxContainerElements chunks.
  const Chunk& next();
  // The chunk's first `keep` bytes (all of it where it is no longer), the rest read past, and
  // its CRC checked; throws RecipeRefused where it does not match. Once for each chunk.
  std::vector<std::uint8_t> data(std::size_t keep);
  void skip() { data(0); }

 private:
  RecipeInput& input_;
  Chunk chunk_;
  bool first_ = true;
  std::uint32_t chunks_ = 0;
};

}  // namespace goldspiral
