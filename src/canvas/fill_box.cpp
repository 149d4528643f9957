// Storing one pixel value along a run of the picture.
#include "canvas/fill_box.h"

namespace goldspiral {

void fillPixels(std::uint32_t* first, std::size_t count, std::uint32_t pixel) {
  for (std::size_t i = 0; i < count; ++i) first[i] = pixel;
}

}  // namespace goldspiral
