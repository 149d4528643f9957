// A GIF frame's palette, made for the frame's own colours: a frame of at most 256 colours keeps
// them exactly; one of more has them cut down to 256 by median cut, each pixel taking the
// nearest of those.
#pragma once

#include <cstdint>

#include "raster/picture.h"

namespace goldspiral {

// Writes each pixel's palette index (rows linesize bytes apart) and the 256 entries of the
// palette as 0xFFRRGGBB; unused entries are black.
void indexColours(const Picture& picture, std::uint8_t* indexes, int linesize, std::uint32_t* palette);

}  // namespace goldspiral
