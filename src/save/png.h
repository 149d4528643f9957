// The picture as a PNG: 8-bit RGB, no gamma or colour chunks.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas/picture.h"

namespace goldspiral {

std::vector<std::uint8_t> encodePng(const Picture& picture);

}  // namespace goldspiral
