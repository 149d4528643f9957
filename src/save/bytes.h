// The bytes of an encoded file, ready for the writer.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas/large_pages.h"

namespace goldspiral {

using Bytes = std::vector<std::uint8_t, LargePageAllocator<std::uint8_t>>;

}  // namespace goldspiral
