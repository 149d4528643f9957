// The bytes of an encoded file, ready for the writer.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/large_pages.h"

namespace goldspiral {

using Bytes = std::vector<std::uint8_t, LargePageAllocator<std::uint8_t>>;

// A file's bytes in pieces, written one after another: a header and the rows of a picture, say.
using Pieces = std::vector<std::span<const std::uint8_t>>;

}  // namespace goldspiral
