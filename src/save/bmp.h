// The picture as an uncompressed Windows bitmap: 32 bits per pixel, bottom row first.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas/picture.h"
#include "save/bytes.h"

namespace goldspiral {

inline constexpr std::size_t bmpHeaderSize = 14 + 40;

// A 14-byte file header, a 40-byte information header (no colour table, no masks,
// resolution 0) and the rows, each pixel blue, green, red, 0.
Bytes encodeBmp(const Picture& picture);

}  // namespace goldspiral
