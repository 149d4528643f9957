// The PNG encoder for pictures painted a band of rows at a time: the same file as encodePng's,
// its bytes handed to a sink as they are made, so that memory holds a band, not the picture.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <span>
#include <vector>

#include "raster/picture.h"
#include "encode/png.h"
#include "recipe/recipe_text.h"

namespace goldspiral {

class PngStream {
 public:
  using Sink = std::function<void(std::span<const std::uint8_t>)>;

  // Writes the header and the text chunks of a width x height picture at dpi pixels per inch.
  PngStream(int width, int height, int dpi, const Recipe* recipe, Sink sink);
  ~PngStream();
  PngStream(const PngStream&) = delete;
  PngStream& operator=(const PngStream&) = delete;

  // The next rows, top to bottom: rows first … first + count - 1 of a picture or band (as
  // Picture::row numbers them).
  void writeRows(const Picture& band, int first, int count);
  // The end of the file; every row must have been written.
  void finish();

  // What the encoder and its buffer hold, a few rows of the picture.
  struct State;

 private:
  void flush();
  State* state_;
};

}  // namespace goldspiral
